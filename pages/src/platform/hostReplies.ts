// What the host's commands answer, checked before any page code uses it: each shape reads a
// reply into the page's own type, keeping only the fields the contract names, or refuses it.
// The words of each shape end the error that names the command, so a host and pages of
// different versions say which answer they disagree on.

import type {
  OlderRowsPage,
  OpenedRow,
  OpenedRowPage,
  RowPage,
  RowStoreStatus,
  StoredRow,
} from "../store/rows";

export interface ReplyShape<T> {
  /** What the reply should be, in words: "a list of backup files". */
  readonly expected: string;
  /** The reply as the page's type; undefined when it has another shape. */
  read(value: unknown): T | undefined;
}

function shape<T>(expected: string, read: (value: unknown) => T | undefined): ReplyShape<T> {
  return { expected, read };
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

const isText = (value: unknown): value is string => typeof value === "string";

const isCount = (value: unknown): value is number =>
  typeof value === "number" && Number.isInteger(value) && value >= 0;

/** The reply of a command that answers only that it is done. */
export const nothing = shape("null", (value) => (value === null ? null : undefined));

export function text(expected: string): ReplyShape<string> {
  return shape(expected, (value) => (isText(value) ? value : undefined));
}

export function textOrNull(expected: string): ReplyShape<string | null> {
  return shape(expected, (value) => (isText(value) || value === null ? value : undefined));
}

export function yesOrNo(expected: string): ReplyShape<boolean> {
  return shape(expected, (value) => (typeof value === "boolean" ? value : undefined));
}

export function count(expected: string): ReplyShape<number> {
  return shape(expected, (value) => (isCount(value) ? value : undefined));
}

export const textList = (expected: string): ReplyShape<string[]> =>
  shape(expected, (value) =>
    Array.isArray(value) && value.every(isText) ? [...value] : undefined,
  );

/** The database and backup folders, as the host answers get_data_paths. */
export interface DataPaths {
  db_dir?: string;
  backup_dir?: string;
}

export const dataPaths = shape<DataPaths>(
  "the database and backup folders ({db_dir, backup_dir})",
  (value) => {
    if (!isObject(value)) return undefined;
    const { db_dir, backup_dir } = value;
    if (!isText(db_dir) || !isText(backup_dir)) return undefined;
    return { db_dir, backup_dir };
  },
);

export const rowStoreStatus = shape<RowStoreStatus>(
  "the database's state ({state: ready or damaged, file, reason})",
  (value) => {
    if (!isObject(value)) return undefined;
    const { state, file, reason } = value;
    if (state !== "ready" && state !== "damaged") return undefined;
    if (!isText(file) || !(isText(reason) || reason === null)) return undefined;
    return { state, file, reason };
  },
);

export const olderRowsPage = shape<OlderRowsPage>(
  "what a page of sealing did ({looked, sealed, unreadable, next})",
  (value) => {
    if (!isObject(value)) return undefined;
    const { looked, sealed, unreadable, next } = value;
    if (!isCount(looked) || !isCount(sealed) || !isCount(unreadable)) return undefined;
    if (!(isText(next) || next === null)) return undefined;
    return { looked, sealed, unreadable, next };
  },
);

function openedRow(value: unknown): OpenedRow | undefined {
  if (!isObject(value)) return undefined;
  const { id, day, created, text, body } = value;
  if (!isText(id) || !isText(day) || !isText(created)) return undefined;
  if (isText(text) && body === undefined) return { id, day, created, text };
  if (isText(body) && text === undefined) return { id, day, created, body };
  return undefined;
}

export const openedRowPage = shape<OpenedRowPage>(
  "a page of opened rows ({rows: [{id, day, created, text or body}], next})",
  (value) => {
    if (!isObject(value) || !Array.isArray(value.rows)) return undefined;
    const next = value.next;
    if (!(isText(next) || next === null)) return undefined;
    const rows: OpenedRow[] = [];
    for (const entry of value.rows) {
      const row = openedRow(entry);
      if (row === undefined) return undefined;
      rows.push(row);
    }
    return { rows, next };
  },
);

function storedRow(value: unknown): StoredRow | undefined {
  if (!isObject(value)) return undefined;
  const { id, day, created, body } = value;
  if (!isText(id) || !isText(day) || !isText(created) || !isText(body)) return undefined;
  return { id, day, created, body };
}

export const rowPage = shape<RowPage>(
  "a page of rows ({rows: [{id, day, created, body}], next})",
  (value) => {
    if (!isObject(value) || !Array.isArray(value.rows)) return undefined;
    const next = value.next;
    if (!(isText(next) || next === null)) return undefined;
    const rows: StoredRow[] = [];
    for (const entry of value.rows) {
      const row = storedRow(entry);
      if (row === undefined) return undefined;
      rows.push(row);
    }
    return { rows, next };
  },
);

/** The outcome of moving the database to another folder. */
export type FolderMove = { state: "saved" } | { state: "occupied"; file: string };

export const folderMove = shape<FolderMove>(
  "the outcome of the move ({state: saved} or {state: occupied, file})",
  (value) => {
    if (!isObject(value)) return undefined;
    if (value.state === "saved") return { state: "saved" };
    if (value.state === "occupied" && isText(value.file))
      return { state: "occupied", file: value.file };
    return undefined;
  },
);

/** What a backup file holds: a document of an older version, or a copy of the database. */
export type BackupFileCheck =
  | { format: "document" }
  | {
      format: "database";
      /** The newest row of the first probed kind the copy holds; null when it holds none. */
      probe: { kind: string; id: string; body: string } | null;
    };

export const backupFileCheck = shape<BackupFileCheck>(
  "what the backup holds ({format: document} or {format: database, probe})",
  (value) => {
    if (!isObject(value)) return undefined;
    if (value.format === "document") return { format: "document" };
    if (value.format !== "database") return undefined;
    const probe = value.probe;
    if (probe === null) return { format: "database", probe: null };
    if (!isObject(probe)) return undefined;
    const { kind, id, body } = probe;
    if (!isText(kind) || !isText(id) || !isText(body)) return undefined;
    return { format: "database", probe: { kind, id, body } };
  },
);

/** The host's answer to a print: printed on the named printer, or the dialog was cancelled. */
export type PrintReply = { printed: true; printer: string; warning?: string } | { printed: false };

export const printReply = shape<PrintReply>(
  "the print's outcome ({printed: true, printer} or {printed: false})",
  (value) => {
    if (!isObject(value)) return undefined;
    if (value.printed === false) return { printed: false };
    const { printed, printer, warning } = value;
    if (printed !== true || !isText(printer)) return undefined;
    if (warning === undefined) return { printed, printer };
    return isText(warning) ? { printed, printer, warning } : undefined;
  },
);

/** The printer chosen for a kind of print, as the admin console shows it. */
export interface ChosenPrinter {
  printer: string;
  paper: string;
}

export const chosenPrinter = shape<ChosenPrinter | null>(
  "the chosen printer ({printer, paper}), or null when none is chosen",
  (value) => {
    if (value === null) return null;
    if (!isObject(value) || !isText(value.printer) || !isText(value.paper)) return undefined;
    return { printer: value.printer, paper: value.paper };
  },
);

/** The venue's data key on this computer: whether the records open, and where the key is kept. */
export interface DataKeyStatus {
  state: "ready" | "locked";
  /** Made at this start: the recovery key is to be shown once. */
  made: boolean;
  storage: "keyring" | "file";
  where: string;
  /** Why the key is in a file, or why the records are locked; "" otherwise. */
  notice: string;
}

export const dataKeyStatus = shape<DataKeyStatus>(
  "the data key's state ({state: ready or locked, made, storage: keyring or file, where, notice})",
  (value) => {
    if (!isObject(value)) return undefined;
    const { state, made, storage, where, notice } = value;
    if (state !== "ready" && state !== "locked") return undefined;
    if (storage !== "keyring" && storage !== "file") return undefined;
    if (typeof made !== "boolean" || !isText(where) || !isText(notice)) return undefined;
    return { state, made, storage, where, notice };
  },
);

/** The venue's sync on this counter: alone (in no venue), or the sync worker's state. */
export type VenueStatus =
  | { state: "alone" }
  | {
      state: "connecting" | "connected" | "offline";
      server: string;
      counter: string;
      /** Milliseconds since 1970 of the first failure while the server stays away. */
      offlineSince: number | null;
      /** Writes of this counter not yet on the server. */
      waiting: number;
      /** The tickets among them. */
      waitingTickets: number;
      problem: string | null;
      /** The other counters' rows this counter has taken since the program started. */
      pulled?: number;
    };

export const venueStatus = shape<VenueStatus>(
  "the venue's sync state ({state: alone}, or {state: connecting, connected or offline, server, counter, offlineSince, waiting, waitingTickets, problem, pulled})",
  (value) => {
    if (!isObject(value)) return undefined;
    const { state, server, counter, offlineSince, waiting, waitingTickets, problem, pulled } =
      value;
    if (state === "alone") return { state };
    if (state !== "connecting" && state !== "connected" && state !== "offline") return undefined;
    if (!isText(server) || !isText(counter) || !isCount(waiting) || !isCount(waitingTickets)) {
      return undefined;
    }
    if (offlineSince !== null && !isCount(offlineSince)) return undefined;
    if (problem !== null && !isText(problem)) return undefined;
    const status: VenueStatus = {
      state,
      server,
      counter,
      offlineSince,
      waiting,
      waitingTickets,
      problem,
    };
    if (pulled === undefined) return status;
    return isCount(pulled) ? { ...status, pulled } : undefined;
  },
);

/** One counter of the venue as the server knows it. */
export interface VenueCounter {
  counter: string;
  /** Milliseconds since 1970 of its last contact with the server; null before any. */
  lastContact: number | null;
  /** Its tickets of the day asked about. */
  tickets: number;
  thisCounter: boolean;
}

function venueCounter(value: unknown): VenueCounter | undefined {
  if (!isObject(value)) return undefined;
  const { counter, lastContact, tickets, thisCounter } = value;
  if (!isText(counter) || !isCount(tickets) || typeof thisCounter !== "boolean") return undefined;
  if (lastContact !== null && !isCount(lastContact)) return undefined;
  return { counter, lastContact, tickets, thisCounter };
}

export const venueCounters = shape<VenueCounter[]>(
  "the venue's counters ({counters: [{counter, lastContact, tickets, thisCounter}]})",
  (value) => {
    if (!isObject(value) || !Array.isArray(value.counters)) return undefined;
    const counters = value.counters.map(venueCounter);
    return counters.every((c): c is VenueCounter => c !== undefined) ? counters : undefined;
  },
);

/** A row the venue server kept aside: its id already held another record there. */
export interface SetAsideRow {
  /** The counter that sent it. */
  counter: string;
  kind: string;
  id: string;
  /** YYYY-MM-DD. */
  day: string;
  /** Milliseconds since 1970 of the moment the server found the clash. */
  noticed: number;
}

/** The rows kept aside: how many in all, the newest of them. */
export interface SetAside {
  total: number;
  rows: SetAsideRow[];
}

function setAsideRow(value: unknown): SetAsideRow | undefined {
  if (!isObject(value)) return undefined;
  const { counter, kind, id, day, noticed } = value;
  if (!isText(counter) || !isText(kind) || !isText(id) || !isText(day) || !isCount(noticed)) {
    return undefined;
  }
  return { counter, kind, id, day, noticed };
}

export const setAside = shape<SetAside>(
  "the rows kept aside ({total, rows: [{counter, kind, id, day, noticed}]})",
  (value) => {
    if (!isObject(value) || !isCount(value.total) || !Array.isArray(value.rows)) return undefined;
    const rows = value.rows.map(setAsideRow);
    if (!rows.every((row): row is SetAsideRow => row !== undefined)) return undefined;
    return { total: value.total, rows };
  },
);

/** What save_sales_document answers. */
export interface SalesDocumentReply {
  saved: boolean;
  tickets: number;
  unreadable: number;
}

export const salesDocument = shape<SalesDocumentReply>(
  "what writing the sales report did ({saved, tickets, pages, unreadable}; {saved: false})",
  (value) => {
    if (!isObject(value) || typeof value.saved !== "boolean") return undefined;
    if (!value.saved) return { saved: false, tickets: 0, unreadable: 0 };
    const { tickets, unreadable } = value;
    if (!isCount(tickets) || !isCount(unreadable)) return undefined;
    return { saved: true, tickets, unreadable };
  },
);

export const salesDocumentProgress = shape<{ tickets: number } | null>(
  "the tickets read so far ({tickets}), or null once the document has ended",
  (value) => {
    if (value === null) return null;
    return isObject(value) && isCount(value.tickets) ? { tickets: value.tickets } : undefined;
  },
);
