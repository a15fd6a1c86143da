import { Settings as Gear } from "lucide-preact";
import "./admin-loading.css";

/** Shown while the admin console's code loads. */
export function AdminLoading() {
  return (
    <div class="admin-loading" role="status" aria-busy="true">
      <div class="admin-loading-header" aria-hidden="true">
        <span class="admin-loading-bar" />
        <span class="admin-loading-bar" />
        <span class="admin-loading-bar" />
      </div>
      <div class="admin-loading-body">
        <div class="admin-loading-spinner" aria-hidden="true">
          <span class="admin-loading-gear">
            <Gear size={28} />
          </span>
          <p>Loading admin panel…</p>
        </div>
        <div class="admin-loading-blocks" aria-hidden="true">
          <div class="shimmer" style={{ height: "3rem" }} />
          <div class="shimmer" style={{ height: "10rem" }} />
          <div class="shimmer" style={{ height: "6rem" }} />
        </div>
        <span class="sr-only">Loading admin panel…</span>
      </div>
    </div>
  );
}
