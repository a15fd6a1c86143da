import { lazy } from "preact-iso";
import { AppHeader } from "../frame/AppHeader";
import "./admin-page.css";

// The console's code is fetched only when "/admin" is first opened.
const AdminPanel = lazy(() => import("./AdminPanel").then((m) => m.AdminPanel));

/** The admin screen at "/admin": the header with the way back, then the console. */
export function AdminPage() {
  return (
    <div class="page-frame admin-page">
      <AppHeader variant="admin" />
      <main id="main-content" class="admin-main" tabIndex={-1}>
        <AdminPanel />
      </main>
    </div>
  );
}
