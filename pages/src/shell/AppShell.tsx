import { LocationProvider, Route, Router } from "preact-iso";
import { useState } from "preact/hooks";
import { CounterPage } from "../counter/CounterPage";
import { AdminLoading } from "../admin/AdminLoading";
import { AdminPage } from "../admin/AdminPage";
import { AutoBackup } from "./AutoBackup";
import { DataKeyGate } from "./DataKeyGate";
import { NotFoundPage } from "./NotFoundPage";
import { RestoreGate } from "./RestoreGate";
import { StorageLocationSetup } from "./StorageLocationSetup";
import "./shell.css";

/**
 * The frame around both screens. It stays while the route changes, and with it
 * everything the start-up began (the automatic backup timer included).
 */
export function AppShell() {
  const [routeLoading, setRouteLoading] = useState(false);

  return (
    <LocationProvider>
      <a class="skip-link" href="#main-content">
        Skip to main content
      </a>
      <StorageLocationSetup>
        <DataKeyGate>
          <RestoreGate>
            <AutoBackup>
              <Router
                onLoadStart={() => setRouteLoading(true)}
                onLoadEnd={() => setRouteLoading(false)}
              >
                <Route path="/" component={CounterPage} />
                <Route path="/admin" component={AdminPage} />
                <Route default component={NotFoundPage} />
              </Router>
              {routeLoading && <AdminLoading />}
            </AutoBackup>
          </RestoreGate>
        </DataKeyGate>
      </StorageLocationSetup>
    </LocationProvider>
  );
}
