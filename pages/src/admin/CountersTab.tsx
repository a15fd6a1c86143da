import { venueUnreachable } from "../store/venue";
import { LeaveVenueControl } from "./LeaveVenueControl";
import { useVenueTab, type VenueTab } from "./useVenueTab";
import { SetAsideRows } from "./SetAsideRows";
import { VenueCountersTable } from "./VenueCountersTable";
import { VenueForm } from "./VenueForm";
import { venueStateText, waitingText } from "./venueView";
import "./counters-tab.css";

function InVenue({ venue }: { venue: VenueTab }) {
  const { status, counters, setAside, changed } = venue;
  if (status === null || status.state === "alone") return null;
  const waiting = waitingText(status);
  return (
    <section class="admin-card venue-card" aria-labelledby="venue-title">
      <h2 id="venue-title" class="admin-section-title">
        Venue
      </h2>
      <dl class="venue-facts">
        <dt>Server</dt>
        <dd>{status.server}</dd>
        <dt>This counter</dt>
        <dd>{status.counter}</dd>
        <dt>State</dt>
        <dd>
          {venueStateText(status)}
          {waiting && <span class="venue-waiting"> — {waiting}</span>}
        </dd>
      </dl>
      {counters !== null && <VenueCountersTable counters={counters} />}
      {setAside !== null && <SetAsideRows setAside={setAside} />}
      <LeaveVenueControl onLeft={changed} />
    </section>
  );
}

/** Admin → Counters: make or join a venue of several counters, see its counters, leave it. */
export function CountersTab() {
  const unreachable = venueUnreachable();
  const venue = useVenueTab();
  if (unreachable !== null) {
    return (
      <section class="admin-card" aria-labelledby="venue-title">
        <h2 id="venue-title" class="admin-section-title">
          Counters
        </h2>
        <p class="admin-note">{unreachable}</p>
      </section>
    );
  }
  return (
    <div class="counters-tab">
      {venue.problem !== null && (
        <p class="admin-form-error" role="alert">
          {venue.problem}
        </p>
      )}
      {venue.status?.state === "alone" && (
        <>
          <VenueForm kind="create" onEntered={venue.changed} />
          <VenueForm kind="join" onEntered={venue.changed} />
        </>
      )}
      <InVenue venue={venue} />
    </div>
  );
}
