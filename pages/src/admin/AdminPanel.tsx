import { Settings as Gear } from "lucide-preact";

/** The admin console's place; sign-in and the console's tabs come in here. */
export function AdminPanel() {
  return (
    <section class="admin-panel" aria-labelledby="admin-panel-title">
      <span class="admin-panel-icon" aria-hidden="true">
        <Gear size={28} />
      </span>
      <h1 id="admin-panel-title">Admin Console</h1>
      <p>Prices, ticket style, reports and backups are managed here.</p>
    </section>
  );
}
