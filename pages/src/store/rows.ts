// The storage under the store: opaque rows, found by kind, id and day. The desktop
// host keeps them in its SQLite database, a plain browser in IndexedDB; both answer
// through this one interface, so the store above never knows which it talks to.

/** What a row is: the store's record kinds. */
export const RECORD_KINDS = [
  "settings",
  "credentials",
  "token",
  "messaging",
  "serial",
  "device",
  "transaction",
  "commission",
  "expense",
  "day_total",
  "meta",
  "ticket_void",
  "reprint",
  "day_close",
  "day_reopen",
] as const;

export type RecordKind = (typeof RECORD_KINDS)[number];

export interface RecordRow {
  kind: RecordKind;
  /** Unique within its kind: a record's UUID, "local", a day as YYYYMMDD… */
  id: string;
  /** The record's local calendar day, YYYY-MM-DD; "" for records that belong to no day. */
  day: string;
  /** ISO-8601 moment of storing; "" when it does not matter. */
  created: string;
  /** The envelope of the record's JSON (the device row: the scrambled identifier). */
  body: string;
}

/** A row as a query gives it back. */
export type StoredRow = Omit<RecordRow, "kind">;

export type RowWrite =
  /** `expect`: the body that must be stored now (null: none), else the whole batch fails. */
  | ({ op: "put"; expect?: string | null } & RecordRow)
  | { op: "delete"; kind: RecordKind; id: string }
  | { op: "clear"; kind: RecordKind };

export interface DayRange {
  /** First day, YYYY-MM-DD, inclusive; "" or absent: no lower bound. */
  fromDay?: string;
  /** Last day, YYYY-MM-DD, inclusive; "" or absent: no upper bound. */
  toDay?: string;
}

export interface RowQuery extends DayRange {
  kind: RecordKind;
  /** "" or absent for the first page, else the `next` of the page before. */
  cursor?: string;
  /** Rows per page, 1 to 10,000. */
  limit: number;
}

/** Newest first: by day, then by the order in which rows were first stored. */
export interface RowPage {
  rows: StoredRow[];
  /** The cursor of the following page; null when this was the last. */
  next: string | null;
}

/**
 * A row opened where it is stored: the plain `text` of a body sealed under the venue's data
 * key, or, for a row the storage does not open (an older envelope, a body changed or sealed
 * elsewhere), its `body` as stored, for the page to open or pass over.
 */
export type OpenedRow = Omit<StoredRow, "body"> & ({ text: string } | { body: string });

/** A page of queryOpened, in the order and with the cursor of a RowPage. */
export interface OpenedRowPage {
  rows: OpenedRow[];
  next: string | null;
}

/** What one page of sealOlder did. */
export interface OlderRowsPage {
  /** Rows of the page. */
  looked: number;
  /** Older rows sealed again under the data key. */
  sealed: number;
  /** Older rows that open under none of the passphrases, left as they were. */
  unreadable: number;
  next: string | null;
}

export interface SealOlderRequest {
  kind: RecordKind;
  /** "" for the first page, else the `next` of the page before. */
  cursor: string;
  limit: number;
  /** The passphrases older rows may be sealed under, tried in order. */
  passphrases: readonly string[];
}

export interface RowStoreStatus {
  state: "ready" | "damaged";
  /** Where the rows live: the database file's path, or the browser database's name. */
  file: string;
  /** Why the rows cannot be used; null when ready. */
  reason: string | null;
}

/** Raised when an `expect` did not hold: nothing of the batch was written. */
export class RowConflict extends Error {
  override name = "RowConflict";
}

/** Whether the error is a RowConflict, also one made in another realm (a worker, a frame). */
export function isRowConflict(error: unknown): boolean {
  return error instanceof RowConflict || (error instanceof Error && error.name === "RowConflict");
}

export interface RecordRows {
  status(): Promise<RowStoreStatus>;
  /** Applies the whole batch in one transaction, or nothing of it; durable when it resolves. */
  write(batch: readonly RowWrite[]): Promise<void>;
  read(kind: RecordKind, id: string): Promise<string | null>;
  query(query: RowQuery): Promise<RowPage>;
  /**
   * The same page opened by the storage where it holds the key: the desktop host opens the
   * rows natively, many times faster than the page's Web Crypto; the browser's rows come back
   * sealed, as query gives them.
   */
  queryOpened(query: RowQuery): Promise<OpenedRowPage>;
  count(kind: RecordKind, range?: DayRange): Promise<number>;
  /**
   * Where the storage holds the data key (the desktop host), it seals the older rows of a
   * page again itself, in one transaction; absent where the page does that work.
   */
  sealOlder?(request: SealOlderRequest): Promise<OlderRowsPage>;
}
