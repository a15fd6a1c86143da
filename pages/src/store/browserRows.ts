// The rows of a plain browser, in IndexedDB. Each row carries a sequence number taken
// when it is first stored, so "newest first" is one index read backwards: by kind, day,
// then sequence. A page ends at a (day, sequence) position and the next page starts
// strictly below it, so rows stored or removed meanwhile never shift the pages.

import { checkBatch, checkDayRange, checkId, checkKind, checkQuery } from "./rowChecks";
import {
  RowConflict,
  type DayRange,
  type RecordRows,
  type RowPage,
  type RowQuery,
  type RowStoreStatus,
  type RowWrite,
  type StoredRow,
} from "./rows";

const ROWS = "rows";
const META = "meta";
const BY_DAY = "byDay";
const SEQUENCE = "sequence";

interface BrowserRow extends StoredRow {
  kind: string;
  seq: number;
}

type Opened = { db: IDBDatabase } | { reason: string };

function reasonOf(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}

function openDatabase(name: string, onClosed: () => void): Promise<Opened> {
  return new Promise((resolve) => {
    if (typeof indexedDB === "undefined")
      return resolve({ reason: "this browser offers no IndexedDB" });
    let request: IDBOpenDBRequest;
    try {
      request = indexedDB.open(name, 1);
    } catch (error) {
      return resolve({ reason: reasonOf(error, "the browser refused to open it") });
    }
    request.onupgradeneeded = () => {
      const db = request.result;
      db.createObjectStore(ROWS, { keyPath: ["kind", "id"] }).createIndex(BY_DAY, [
        "kind",
        "day",
        "seq",
      ]);
      db.createObjectStore(META);
    };
    request.onsuccess = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains(ROWS) || !db.objectStoreNames.contains(META)) {
        db.close();
        return resolve({ reason: `it lacks the "${ROWS}" or "${META}" store` });
      }
      // Another tab that upgrades or deletes the database must not wait on us.
      db.onversionchange = () => {
        db.close();
        onClosed();
      };
      resolve({ db });
    };
    request.onerror = () => resolve({ reason: reasonOf(request.error, "the browser refused it") });
  });
}

function settle<T>(request: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error ?? new Error("the browser database failed"));
  });
}

/** Every row of the kind, by primary key [kind, id]. */
function kindKeys(kind: string): IDBKeyRange {
  return IDBKeyRange.bound([kind], [kind, []]);
}

/** Index positions [kind, day, seq] of the days, or null when the range holds none. */
function dayPositions(kind: string, range: DayRange, below?: IDBValidKey): IDBKeyRange | null {
  const lower = range.fromDay ? [kind, range.fromDay] : [kind];
  let upper: IDBValidKey = range.toDay ? [kind, range.toDay, Infinity] : [kind, []];
  let upperOpen = false;
  if (below !== undefined && indexedDB.cmp(below, upper) <= 0) {
    upper = below;
    upperOpen = true;
  }
  const order = indexedDB.cmp(lower, upper);
  if (order > 0 || (order === 0 && upperOpen)) return null;
  return IDBKeyRange.bound(lower, upper, false, upperOpen);
}

const CURSOR = /^([0-9]{4}-[0-9]{2}-[0-9]{2})?\/([0-9]{1,15})$/;

function cursorOf(row: BrowserRow): string {
  return `${row.day}/${row.seq}`;
}

function positionOf(kind: string, cursor: string): IDBValidKey {
  const match = CURSOR.exec(cursor);
  if (!match) throw new Error(`cursor must be "" or the next of a page before (got "${cursor}")`);
  return [kind, match[1] ?? "", Number(match[2])];
}

function keyText(kind: string, id: string): string {
  return JSON.stringify([kind, id]);
}

/**
 * Applies a checked batch inside the transaction: the rows it touches are read first,
 * all at once, then the writes are worked out in order and issued only when every
 * `expect` held, so a conflict aborts before anything is written.
 */
function applyBatch(tx: IDBTransaction, batch: readonly RowWrite[], fail: (e: Error) => void) {
  const rows = tx.objectStore(ROWS);
  const meta = tx.objectStore(META);
  const stored = new Map<string, BrowserRow | undefined>();
  let waiting = 1;
  let sequence = 0;
  const arrived = () => {
    if (--waiting === 0) writeAll();
  };
  const sequenceRequest = meta.get(SEQUENCE);
  sequenceRequest.onsuccess = () => {
    if (typeof sequenceRequest.result === "number") sequence = sequenceRequest.result;
    arrived();
  };
  for (const write of batch) {
    if (write.op !== "put") continue;
    const key = keyText(write.kind, write.id);
    if (stored.has(key)) continue;
    stored.set(key, undefined);
    waiting++;
    const request = rows.get([write.kind, write.id]);
    request.onsuccess = () => {
      stored.set(key, request.result as BrowserRow | undefined);
      arrived();
    };
  }

  function writeAll(): void {
    const start = sequence;
    // What the batch itself changed: a row by key (null: deleted), and cleared kinds.
    const changed = new Map<string, BrowserRow | null>();
    const cleared = new Set<string>();
    const current = (kind: string, id: string): BrowserRow | undefined => {
      const key = keyText(kind, id);
      if (changed.has(key)) return changed.get(key) ?? undefined;
      return cleared.has(kind) ? undefined : stored.get(key);
    };
    const steps: (() => void)[] = [];
    for (const [index, write] of batch.entries()) {
      if (write.op === "clear") {
        for (const key of changed.keys())
          if ((JSON.parse(key) as [string, string])[0] === write.kind) changed.delete(key);
        cleared.add(write.kind);
        steps.push(() => rows.delete(kindKeys(write.kind)));
      } else if (write.op === "delete") {
        changed.set(keyText(write.kind, write.id), null);
        steps.push(() => rows.delete([write.kind, write.id]));
      } else {
        const before = current(write.kind, write.id);
        if (write.expect !== undefined && (before?.body ?? null) !== write.expect) {
          return fail(
            new RowConflict(
              `conflict: batch[${index}] expected another body for ${write.kind} "${write.id}"`,
            ),
          );
        }
        const { kind, id, day, created, body } = write;
        const row: BrowserRow = { kind, id, day, created, body, seq: before?.seq ?? ++sequence };
        changed.set(keyText(kind, id), row);
        steps.push(() => rows.put(row));
      }
    }
    for (const step of steps) step();
    if (sequence !== start) meta.put(sequence, SEQUENCE);
  }
}

export function createBrowserRows(databaseName = "zuvo-duzov-records"): RecordRows {
  let opened: Promise<Opened> | undefined;
  const open = () => (opened ??= openDatabase(databaseName, () => (opened = undefined)));

  async function database(): Promise<IDBDatabase> {
    const result = await open();
    if ("db" in result) return result.db;
    throw new Error(`The browser database "${databaseName}" cannot be opened: ${result.reason}`);
  }

  async function status(): Promise<RowStoreStatus> {
    const result = await open();
    const file = `IndexedDB ${databaseName}`;
    return "db" in result
      ? { state: "ready", file, reason: null }
      : { state: "damaged", file, reason: result.reason };
  }

  async function write(batch: readonly RowWrite[]): Promise<void> {
    checkBatch(batch);
    const db = await database();
    await new Promise<void>((resolve, reject) => {
      const tx = db.transaction([ROWS, META], "readwrite", { durability: "strict" });
      let failure: Error | undefined;
      tx.oncomplete = () => resolve();
      tx.onabort = () =>
        reject(
          failure ??
            new Error(
              `The browser database "${databaseName}" did not store the batch: ${reasonOf(tx.error, "aborted")}`,
            ),
        );
      applyBatch(tx, batch, (error) => {
        failure = error;
        tx.abort();
      });
    });
  }

  async function read(kind: string, id: string): Promise<string | null> {
    checkKind(kind);
    checkId(id);
    const db = await database();
    const request = db.transaction(ROWS).objectStore(ROWS).get([kind, id]);
    const row = (await settle(request)) as BrowserRow | undefined;
    return row?.body ?? null;
  }

  async function query(request: RowQuery): Promise<RowPage> {
    checkQuery(request);
    const { kind, limit } = request;
    const below = request.cursor ? positionOf(kind, request.cursor) : undefined;
    const db = await database();
    const range = dayPositions(kind, request, below);
    if (!range) return { rows: [], next: null };
    const found: BrowserRow[] = [];
    const cursorRequest = db
      .transaction(ROWS)
      .objectStore(ROWS)
      .index(BY_DAY)
      .openCursor(range, "prev");
    return new Promise((resolve, reject) => {
      cursorRequest.onerror = () =>
        reject(cursorRequest.error ?? new Error("the browser database failed"));
      cursorRequest.onsuccess = () => {
        const cursor = cursorRequest.result;
        const full = found.length === limit;
        if (!cursor || full) {
          const last = found[found.length - 1];
          resolve({
            rows: found.map(({ id, day, created, body }) => ({ id, day, created, body })),
            next: cursor && full && last ? cursorOf(last) : null,
          });
          return;
        }
        found.push(cursor.value as BrowserRow);
        cursor.continue();
      };
    });
  }

  async function count(kind: string, range: DayRange = {}): Promise<number> {
    checkKind(kind);
    checkDayRange(range);
    const db = await database();
    const positions = dayPositions(kind, range);
    if (!positions) return 0;
    return settle(db.transaction(ROWS).objectStore(ROWS).index(BY_DAY).count(positions));
  }

  const rows: RecordRows = {
    status,
    write,
    read,
    query,
    // The page holds the only copy of the browser's key, so its rows open in the page: they
    // come back as query gives them (whatever query the rows have now).
    queryOpened: (request) => rows.query(request),
    count,
  };
  return rows;
}
