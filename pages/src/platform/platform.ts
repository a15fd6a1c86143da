// What the pages can do on the machine they run on, as one object: inside the desktop host
// (its record database, backup folder, printers, Save dialog and folders) or in a plain
// browser (IndexedDB, the browser's print dialog and downloads). Chosen once, at the first
// call, and kept for the page's life; every screen and the store ask it, never which one runs.

import type { RecordRows } from "../store/rows";
import { createBrowserPlatform } from "./browserPlatform";
import { createDesktopPlatform } from "./desktopPlatform";
import { hasHost } from "./hostBridge";
import type { DataPaths, FolderMove, SetAside, VenueCounter, VenueStatus } from "./hostReplies";
import type { Printing } from "./printing";

/** A backup as the shelf lists it: its key and the moment it was made (ms; 0 when unknown). */
export interface ShelvedBackupName {
  key: string;
  millis: number;
}

/** A backup opened to be restored or counted. */
export type ShelvedBackup =
  | {
      form: "document";
      /**
       * Whether its text is at hand, so that it is checked before it is offered: the browser's
       * own documents are; an older version's document file in the desktop's backup folder is
       * read only to be restored, and never stands in for a damaged database file.
       */
      atHand: boolean;
      text(): Promise<string | null>;
    }
  | {
      form: "database";
      /** Its newest row of the first kind asked about; null when it holds none. */
      probe: { kind: string; id: string; body: string } | null;
      /** Puts its rows of the kinds (comma-separated) in place of the database's. */
      restore(kinds: string): Promise<void>;
      countRows(kind: string): Promise<number>;
    };

/** Where backups are kept: the desktop's backup folder, or the browser's own database. */
export interface BackupShelf {
  /**
   * Makes a backup now: its key, or null when nothing changed since the newest. `document`
   * builds the backup document where the shelf keeps documents; `keep` names a backup the
   * keeping rule must not push out.
   */
  make(document: (now: Date) => Promise<string>, keep?: string): Promise<string | null>;
  /** The backups, newest first. */
  list(): Promise<ShelvedBackupName[]>;
  /** Opens the backup; `probeKinds` (comma-separated) are the kinds a database copy is probed for. */
  open(key: string, probeKinds: string): Promise<ShelvedBackup>;
  remove(key: string): Promise<void>;
}

/** A file handed to the person to keep: its name and the type the Save dialog offers. */
export interface SavedFile {
  name: string;
  /** The file type's name in the Save dialog: "PDF Document". */
  filterName: string;
  extension: string;
}

/**
 * A document as the plan the host lays out itself (the report model's DocumentPlan, in the
 * shape host/core/documents/document_plan.hpp reads): plain data, handed over as it is.
 */
export interface PlannedDocument {
  readonly title: string;
  readonly blocks: readonly object[];
}

/** What the host says of a sales report it wrote with the tickets it read itself. */
export interface SavedSalesDocument {
  /** False when the Save dialog was cancelled. */
  saved: boolean;
  /** The tickets listed. */
  tickets: number;
  /** Rows that opened neither under the data key nor as an older row here, left out. */
  unreadable: number;
}

export interface SalesDocumentOptions {
  /** Told how many of the period's tickets the host has read so far. */
  onTickets?: (tickets: number) => void;
  /** Stops the document; the promise then rejects with the signal's reason. */
  signal?: AbortSignal;
}

/**
 * The sales report written by the host whole: the pages give its plan (with a "tickets" block)
 * and the period, and the host reads and opens the period's tickets as it writes.
 */
export interface SalesDocuments {
  save(
    plan: PlannedDocument,
    days: { fromDay: string; toDay: string },
    file: SavedFile,
    options?: SalesDocumentOptions,
  ): Promise<SavedSalesDocument>;
}

/** The folders the person chooses for the database and the backups. */
export interface StorageFolders {
  /** Whether the folders were chosen (or the defaults taken) at some start. */
  chosen(): Promise<boolean>;
  /** The folders in use, the defaults where none were chosen. */
  read(): Promise<DataPaths>;
  /** Asks the person for a folder; null when they cancel. */
  pick(): Promise<string | null>;
  /** Keeps the default folders. */
  takeDefaults(): Promise<void>;
  /** Keeps these folders; the database file stays where it is. */
  save(folders: { dbDir: string; backupDir: string }): Promise<void>;
  /**
   * Copies the records to a new database folder, then keeps both folders. `existing` says what
   * to do with a database already there: "" asks (the answer is "occupied"), "use" or "replace".
   */
  moveDatabase(
    folders: { dbDir: string; backupDir: string },
    existing: "" | "use" | "replace",
  ): Promise<FolderMove>;
}

/** Where the venue's data key is kept on this machine. */
export type DataKeyStorage = "keyring" | "file" | "browser";

/** The venue's data key on this machine: whether the records open, and where the key is kept. */
export type DataKeyState =
  | {
      state: "ready";
      /** Seals and opens records; never extractable, so no script can read it out. */
      key: CryptoKey;
      /** Made at this start: the recovery key is shown once. */
      made: boolean;
      storage: DataKeyStorage;
      where: string;
      /** Why the key is kept where it is, when that weakens it; "" otherwise. */
      notice: string;
    }
  | {
      state: "locked";
      /** Why the records do not open here, and what to do. */
      notice: string;
    };

/** The venue's data key: found (or made) at start, taken from a recovery key on another computer. */
export interface DataKeys {
  start(): Promise<DataKeyState>;
  /** Takes the key from a typed recovery key; rejects, changing nothing, when it does not fit. */
  recover(recoveryKey: string): Promise<DataKeyState>;
  /** The recovery key's text; null where the key cannot leave its keeper (a browser's). */
  recoveryText(): Promise<string | null>;
}

/** Where this counter reaches the venue's server: the server's address and the login on it. */
export interface VenueServer {
  host: string;
  /** As typed, digits only (5432 by default). */
  port: string;
  database: string;
  user: string;
  password: string;
}

/**
 * The venue: several counters keeping one set of books on a server of the venue's network.
 * Every call but `status` rejects with a text a person can act on (the host's own words).
 */
export interface Venue {
  /** Why this platform reaches no venue server; null where it does. */
  readonly unreachable: string | null;
  status(): Promise<VenueStatus>;
  /** Makes the venue on the server, this counter its first under the code `counter`. */
  create(server: VenueServer, counter: string): Promise<VenueStatus>;
  /** Joins the venue on the server under the code `counter`, opening its books with the recovery key. */
  join(server: VenueServer, counter: string, recoveryKey: string): Promise<VenueStatus>;
  /** Leaves the venue; unless `force`, refused while writes have not reached the server. */
  leave(force: boolean): Promise<VenueStatus>;
  /** The venue's counters, with their tickets of the day (YYYY-MM-DD). */
  counters(day: string): Promise<VenueCounter[]>;
  /** The rows the server kept aside because their id already held another record. */
  setAside(): Promise<SetAside>;
}

export interface Platform {
  /** The rows under the record store. */
  readonly rows: RecordRows;
  /** The machine's identifier behind the record passphrase; "" where there is none to ask for. */
  machineId(): Promise<string>;
  /** The plain text of the seed-format database of older versions; null when there is none. */
  seedSnapshot(): Promise<string | null>;
  readonly backups: BackupShelf;
  readonly printing: Printing;
  /**
   * Hands a finished file to the person: the desktop's Save dialog (a cancel saves nothing;
   * when the host fails, `download` runs instead), or at once `download` in a browser.
   */
  saveFile(bytes: Uint8Array, file: SavedFile, download: () => void | Promise<void>): Promise<void>;
  /**
   * Hands a document given as its plan to the person: the desktop host lays it out itself, in
   * fonts that hold every Indian script and the ₹ sign, and asks its Save dialog (a cancel saves
   * nothing; when the host fails or refuses the plan, `download` runs instead); a browser runs
   * `download` at once, which lays the plan out in the pages.
   */
  savePlannedDocument(
    plan: PlannedDocument,
    file: SavedFile,
    download: () => void | Promise<void>,
  ): Promise<void>;
  /** Where the host writes the sales report reading the tickets itself; absent in a browser. */
  readonly salesDocuments?: SalesDocuments;
  /** The database and backup folders; null where the records live in no folder of the person's. */
  readonly folders: StorageFolders | null;
  readonly dataKeys: DataKeys;
  readonly venue: Venue;
}

let chosen: Platform | undefined;

/** The platform the pages run on, chosen at the first call. */
export function platform(): Platform {
  chosen ??= hasHost() ? createDesktopPlatform() : createBrowserPlatform();
  return chosen;
}

/** Puts another platform under the pages (tests); undefined chooses afresh at the next call. */
export function setPlatform(replacement: Platform | undefined): void {
  chosen = replacement;
}
