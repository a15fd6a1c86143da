// A plain browser is always a counter alone: it has no way to a database server, and its
// records stay in its own storage.

import type { Venue } from "./platform";

export const BROWSER_VENUE_REFUSAL =
  "A venue server is reached by the desktop program; this browser keeps its records to itself.";

const refused = () => Promise.reject(new Error(BROWSER_VENUE_REFUSAL));

export const browserVenue: Venue = {
  unreachable: BROWSER_VENUE_REFUSAL,
  status: () => Promise.resolve({ state: "alone" }),
  create: refused,
  join: refused,
  leave: () => Promise.resolve({ state: "alone" }),
  counters: refused,
  setAside: refused,
};
