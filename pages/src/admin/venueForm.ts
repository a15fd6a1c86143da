// The Create venue and Join venue forms as plain data: what the admin typed, what is wrong with
// it before the host is asked, and the server it names.

import type { VenueServer } from "../platform";
import { COUNTER_CODE } from "../store/ticketNumbers";

export type VenueFormKind = "create" | "join";

export interface VenueFields extends VenueServer {
  /** This counter's code in the venue. */
  counter: string;
  /** The venue's recovery key (Join only). */
  recoveryKey: string;
}

/** PostgreSQL's own port. */
export const DEFAULT_VENUE_PORT = "5432";

export const emptyVenueFields = (): VenueFields => ({
  host: "",
  port: DEFAULT_VENUE_PORT,
  database: "",
  user: "",
  password: "",
  counter: "",
  recoveryKey: "",
});

export type VenueField = keyof VenueFields;

/** What is wrong with one field, by field; empty when the host may be asked. */
export type VenueProblems = Partial<Record<VenueField, string>>;

function portProblem(port: string): string | undefined {
  const text = port.trim();
  const number = /^\d{1,5}$/.test(text) ? Number(text) : NaN;
  return number >= 1 && number <= 65_535
    ? undefined
    : "The port is a number from 1 to 65535; a PostgreSQL server listens on 5432 unless told otherwise.";
}

export function venueProblems(fields: VenueFields, kind: VenueFormKind): VenueProblems {
  const problems: VenueProblems = {};
  if (fields.host.trim() === "") {
    problems.host = "Type the venue server's address (its name or IP address on the network).";
  }
  const port = portProblem(fields.port);
  if (port !== undefined) problems.port = port;
  if (fields.database.trim() === "") problems.database = "Type the database's name on the server.";
  if (fields.user.trim() === "")
    problems.user = "Type the user the counters sign in to the server as.";
  if (!COUNTER_CODE.test(fields.counter.trim())) {
    problems.counter =
      "A counter code is 1 to 4 capital letters and digits, starting with a letter (for example G1 or EAST).";
  }
  if (kind === "join" && fields.recoveryKey.trim() === "") {
    problems.recoveryKey =
      "Type the venue's recovery key, as Admin → Backup shows it on the venue's first counter.";
  }
  return problems;
}

/** The server as the host is given it: every text trimmed but the password. */
export function venueServerOf(fields: VenueFields): VenueServer {
  return {
    host: fields.host.trim(),
    port: fields.port.trim(),
    database: fields.database.trim(),
    user: fields.user.trim(),
    password: fields.password,
  };
}
