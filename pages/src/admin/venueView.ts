// The venue's state and counters in the admin's words.

import type { VenueCounter, VenueStatus } from "../platform";

type InVenue = Exclude<VenueStatus, { state: "alone" }>;

const clock = (millis: number) =>
  new Date(millis).toLocaleTimeString("en-IN", {
    hour: "2-digit",
    minute: "2-digit",
    hourCycle: "h23",
  });

/** "Connected", "Connecting…", "Offline since 14:02: connection refused". */
export function venueStateText(status: InVenue): string {
  switch (status.state) {
    case "connected":
      return "Connected";
    case "connecting":
      return "Connecting…";
    case "offline": {
      const since =
        status.offlineSince === null ? "Offline" : `Offline since ${clock(status.offlineSince)}`;
      return status.problem ? `${since}: ${status.problem}` : since;
    }
  }
}

/** What has not reached the server yet; "" when nothing waits. */
export function waitingText(status: InVenue): string {
  if (status.waiting === 0) return "";
  const records = status.waiting === 1 ? "1 record" : `${status.waiting} records`;
  return `${records} (${status.waitingTickets === 1 ? "1 ticket" : `${status.waitingTickets} tickets`}) not on the server yet`;
}

/** A counter's last contact: its time today, its date and time before, "never" without one. */
export function lastContactText(
  counter: Pick<VenueCounter, "lastContact">,
  now: Date = new Date(),
): string {
  if (counter.lastContact === null) return "never";
  const at = new Date(counter.lastContact);
  if (at.toDateString() === now.toDateString()) return clock(counter.lastContact);
  const date = at.toLocaleDateString("en-IN", { day: "numeric", month: "short", year: "numeric" });
  return `${date}, ${clock(counter.lastContact)}`;
}
