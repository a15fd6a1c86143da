// The venue commands of the stand-in host: one venue server, as the host answers of it, with
// the refusals a person meets (a wrong password, a code in use, a recovery key that does not
// fit, writes still waiting at Leave).

/* eslint-disable @typescript-eslint/only-throw-error -- the host rejects with its error text, a string, and so does its stand-in */

export interface FakeCounter {
  counter: string;
  lastContact: number | null;
  tickets: number;
}

export interface FakeVenue {
  /** What venue_status answers: {state: "alone"} until a venue is made or joined. */
  status: Record<string, unknown>;
  /** The server's login password. */
  password: string;
  /** The venue's recovery key, which Join must be given. */
  recoveryKey: string;
  /** The venue's other counters on the server. */
  others: FakeCounter[];
  /** Today's tickets of this counter on the server. */
  tickets: number;
  /** Writes not yet on the server, and the tickets among them. */
  waiting: number;
  waitingTickets: number;
  /** Whether the server answers venue_counters. */
  reachable: boolean;
  /** Every venue_counters day asked. */
  daysAsked: string[];
  /** What venue_set_aside answers. */
  setAside: { total: number; rows: Record<string, unknown>[] };
  /** Answers a venue command; undefined for any other command. */
  answer(command: string, args: Record<string, string>): Record<string, unknown> | undefined;
}

export const FAKE_RECOVERY_KEY = "7K2M-Q9XD-H4TB-0RWE-5NCF-JP8A-3VGZ-6YKS";

/** The venue's data key (Base64), which the host hands the pages once a join took it. */
export const FAKE_VENUE_KEY = "dmVudWUta2V5LW9mLXRoZS10ZXN0cy0zMi1ieXRlcyE=";

export function createFakeVenue(): FakeVenue {
  const venue: FakeVenue = {
    status: { state: "alone" },
    password: "s3cret",
    recoveryKey: FAKE_RECOVERY_KEY,
    others: [],
    tickets: 0,
    waiting: 0,
    waitingTickets: 0,
    reachable: true,
    daysAsked: [],
    setAside: { total: 0, rows: [] },
    answer(command, args) {
      switch (command) {
        case "venue_status":
          return venue.status;
        case "venue_create":
          return enter(args);
        case "venue_join":
          if (args.recoveryKey !== venue.recoveryKey) {
            throw "This recovery key does not open the venue's records; copy it again from Admin → Backup on the venue's first counter.";
          }
          return enter(args);
        case "venue_leave":
          if (args.force !== "yes" && venue.waiting > 0) {
            throw `${venue.waiting} records have not reached the venue server yet; wait until the server is back, or leave anyway and they stay only on this counter.`;
          }
          venue.status = { state: "alone" };
          return venue.status;
        case "data_key_status":
          return {
            state: "ready",
            made: false,
            storage: "keyring",
            where: "the test's",
            notice: "",
          };
        case "data_key":
          return FAKE_VENUE_KEY as unknown as Record<string, unknown>;
        case "venue_counters":
          venue.daysAsked.push(args.day ?? "");
          if (!venue.reachable) throw "The venue server could not be reached: connection refused.";
          return {
            counters: [
              {
                counter: venue.status.counter,
                lastContact: Date.now(),
                tickets: venue.tickets,
                thisCounter: true,
              },
              ...venue.others.map((other) => ({ ...other, thisCounter: false })),
            ],
          };
        case "venue_set_aside":
          if (!venue.reachable) throw "The venue server could not be reached: connection refused.";
          return venue.setAside;
        default:
          return undefined;
      }
    },
  };

  function enter(args: Record<string, string>): Record<string, unknown> {
    const server = `${args.user}@${args.host}:${args.port}/${args.database}`;
    if (args.password !== venue.password) {
      throw `The venue server at ${server} refused the password for user ${args.user}.`;
    }
    if (venue.others.some((other) => other.counter === args.counter)) {
      throw `Counter code ${args.counter} is already used by another counter of this venue; choose another.`;
    }
    venue.status = {
      state: "connected",
      server,
      counter: args.counter,
      offlineSince: null,
      waiting: venue.waiting,
      waitingTickets: venue.waitingTickets,
      problem: null,
    };
    return venue.status;
  }

  return venue;
}
