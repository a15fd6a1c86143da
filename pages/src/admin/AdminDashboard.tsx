import { LogOut } from "lucide-preact";
import { MessagingTab } from "./MessagingTab";
import { BackupTab } from "./BackupTab";
import { CountersTab } from "./CountersTab";
import { PricesTab } from "./PricesTab";
import { ReportsTab } from "./ReportsTab";
import { StyleTab } from "./StyleTab";
import { AdminTabBar, panelId, tabId } from "./AdminTabBar";
import { useDashboard, type Dashboard, type TabId } from "./useDashboard";
import "./admin-dashboard.css";

interface Props {
  onLogout: () => void;
  /** True while the forced password change lies over the dashboard. */
  locked: boolean;
}

function TabContent({ dashboard }: { dashboard: Dashboard }) {
  switch (dashboard.tab) {
    case "prices":
      return <PricesTab dashboard={dashboard} />;
    case "style":
      return <StyleTab dashboard={dashboard} />;
    case "reports":
      return <ReportsTab dashboard={dashboard} />;
    case "backup":
      return <BackupTab dashboard={dashboard} />;
    case "messaging":
      return <MessagingTab dashboard={dashboard} />;
    case "counters":
      return <CountersTab />;
  }
}

/** The signed-in console: heading, Logout, the six tabs and the state they share. */
export function AdminDashboard({ onLogout, locked }: Props) {
  const dashboard = useDashboard();
  const tab: TabId = dashboard.tab;
  return (
    <div class="admin-dashboard" inert={locked}>
      <div class="admin-dashboard-head">
        <div>
          <h1 class="admin-dashboard-title">Admin Panel</h1>
          <p class="admin-dashboard-lead">Manage prices, print styling and sales reports</p>
        </div>
        <button
          type="button"
          class="btn btn-outline admin-logout"
          aria-label="Logout"
          onClick={onLogout}
        >
          <LogOut size={18} aria-hidden="true" />
          <span class="admin-logout-word">Logout</span>
        </button>
      </div>
      <AdminTabBar tab={tab} onSelect={dashboard.setTab} />
      {dashboard.loadError && (
        <p class="admin-form-error admin-load-error" role="alert">
          {dashboard.loadError}
        </p>
      )}
      <div id={panelId(tab)} class="admin-tab-panel" role="tabpanel" aria-labelledby={tabId(tab)}>
        <TabContent dashboard={dashboard} />
      </div>
    </div>
  );
}
