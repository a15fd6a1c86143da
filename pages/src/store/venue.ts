// The venue as the screens use it: each step that changes this counter's place in a venue
// hands the host's answer to the ticket numbers at once, so the next ticket carries the code
// (or leaves it off) without asking again.

import {
  platform,
  type SetAside,
  type VenueCounter,
  type VenueServer,
  type VenueStatus,
} from "../platform";
import { emitChange } from "./changes";
import { adoptVenueStatus } from "./counterCode";
import { startDataKey } from "./dataKey";
import { readRecordText } from "./recordIo";
import { SETTINGS_ID } from "./settings";

/** How long a joining counter waits for the venue's settings before its screens read anew. */
const VENUE_SETTINGS_WAIT_MS = 15_000;

function adopted(status: VenueStatus): VenueStatus {
  adoptVenueStatus(status);
  return status;
}

/** The other counters' rows taken as of the last status read. */
let pulledSeen = 0;

/**
 * The host's sync state. Rows from the other counters change what the screens show as a
 * write of this page would, so when more have come since the last look the screens read anew.
 */
export async function venueStatus(): Promise<VenueStatus> {
  const status = await platform().venue.status();
  const pulled = status.state === "alone" ? 0 : (status.pulled ?? 0);
  // A lower count is a new worker (a new join, a restart of the sync): it counts from 0.
  if (pulled > pulledSeen) emitChange();
  pulledSeen = pulled;
  return status;
}

export const createVenue = async (server: VenueServer, counter: string): Promise<VenueStatus> =>
  adopted(await platform().venue.create(server, counter));

/**
 * Joins the venue. The host has taken the venue's data key in place of this counter's and
 * dropped what this counter sealed under its own, so the page takes the key too (what it
 * sealed next would open nowhere else), and its screens read anew once the venue's settings
 * have come down with the first pull, not the defaults meanwhile.
 */
export async function joinVenue(
  server: VenueServer,
  counter: string,
  recoveryKey: string,
): Promise<VenueStatus> {
  const status = adopted(await platform().venue.join(server, counter, recoveryKey));
  await startDataKey();
  const until = Date.now() + VENUE_SETTINGS_WAIT_MS;
  while ((await readRecordText("settings", SETTINGS_ID)) === null && Date.now() < until) {
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
  emitChange();
  return status;
}

export const leaveVenue = async (force: boolean): Promise<VenueStatus> =>
  adopted(await platform().venue.leave(force));

export const venueCounters = (day: string): Promise<VenueCounter[]> =>
  platform().venue.counters(day);

export const venueSetAside = (): Promise<SetAside> => platform().venue.setAside();

/** Why this page reaches no venue server; null inside the desktop program. */
export const venueUnreachable = (): string | null => platform().venue.unreachable;
