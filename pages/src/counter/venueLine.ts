// The counter's one quiet line about its venue's server: said only while the server is away,
// so the operator knows the other counters do not see this counter's sales yet; never in the
// way of a sale.

import type { VenueStatus } from "../platform";

/** How often the counter asks the host for the venue's state while it is in a venue. */
export const VENUE_POLL_MS = 5_000;

/** HH:MM in the counter's clock, 24 hours. */
function clockTime(millis: number): string {
  return new Date(millis).toLocaleTimeString("en-IN", {
    hour: "2-digit",
    minute: "2-digit",
    hourCycle: "h23",
  });
}

function ticketsToSend(tickets: number): string {
  if (tickets === 0) return "no tickets to send";
  return tickets === 1 ? "1 ticket to send" : `${tickets} tickets to send`;
}

/** The line for the venue's state; null while connected, connecting or alone. */
export function venueLineText(status: VenueStatus): string | null {
  if (status.state !== "offline") return null;
  const since = status.offlineSince === null ? "" : ` since ${clockTime(status.offlineSince)}`;
  const problem =
    status.problem === null || status.problem.trim() === "" ? "" : ` (${status.problem.trim()})`;
  return `Venue server: offline${since} — ${ticketsToSend(status.waitingTickets)}${problem}`;
}
