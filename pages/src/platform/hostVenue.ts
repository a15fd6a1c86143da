// The venue through the host's commands: the host keeps the server's settings and password and
// runs the sync; the pages only ask and show.

import { hostCommands } from "./hostCommands";
import type { Venue, VenueServer } from "./platform";

const serverArgs = ({ host, port, database, user, password }: VenueServer) => ({
  host,
  port,
  database,
  user,
  password,
});

export const hostVenue: Venue = {
  unreachable: null,
  status: () => hostCommands.venue_status(),
  create: (server, counter) => hostCommands.venue_create({ ...serverArgs(server), counter }),
  join: (server, counter, recoveryKey) =>
    hostCommands.venue_join({ ...serverArgs(server), counter, recoveryKey }),
  leave: (force) => hostCommands.venue_leave({ force: force ? "yes" : "" }),
  counters: (day) => hostCommands.venue_counters({ day }),
  setAside: () => hostCommands.venue_set_aside(),
};
