import "./ticket-panel.css";

/** Stands in for the ticket panel until Settings have been read. */
export function TicketPanelSkeleton() {
  return (
    <div
      class="ticket-panel ticket-panel-skeleton"
      role="status"
      aria-busy="true"
      aria-label="Loading ticket counter"
    >
      <div class="shimmer skeleton-title" />
      <div class="shimmer skeleton-block" style={{ height: "9rem" }} />
      <div class="shimmer skeleton-block" style={{ height: "6rem" }} />
      <div class="shimmer skeleton-block" style={{ height: "3.5rem" }} />
      <span class="sr-only">Loading ticket counter…</span>
    </div>
  );
}
