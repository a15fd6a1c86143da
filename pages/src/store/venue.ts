// The venue as the screens use it: each step that changes this counter's place in a venue
// hands the host's answer to the ticket numbers at once, so the next ticket carries the code
// (or leaves it off) without asking again.

import { platform, type VenueCounter, type VenueServer, type VenueStatus } from "../platform";
import { adoptVenueStatus } from "./counterCode";

function adopted(status: VenueStatus): VenueStatus {
  adoptVenueStatus(status);
  return status;
}

export const venueStatus = (): Promise<VenueStatus> => platform().venue.status();

export const createVenue = async (server: VenueServer, counter: string): Promise<VenueStatus> =>
  adopted(await platform().venue.create(server, counter));

export const joinVenue = async (
  server: VenueServer,
  counter: string,
  recoveryKey: string,
): Promise<VenueStatus> => adopted(await platform().venue.join(server, counter, recoveryKey));

export const leaveVenue = async (force: boolean): Promise<VenueStatus> =>
  adopted(await platform().venue.leave(force));

export const venueCounters = (day: string): Promise<VenueCounter[]> =>
  platform().venue.counters(day);

/** Why this page reaches no venue server; null inside the desktop program. */
export const venueUnreachable = (): string | null => platform().venue.unreachable;
