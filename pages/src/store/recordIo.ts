// Records as sealed rows: every body is the envelope of the record's compact JSON.
// All writes of the page pass through one queue, so a read-then-write (the day's
// serial, the settings overlay) never interleaves with another write.

import { emitChange } from "./changes";
import { recordRows } from "./rowStore";
import type { DayRange, RecordKind, RecordRows, RowWrite, StoredRow } from "./rows";
import { openRecord, openRow, parseJson } from "./openRecord";
import { openBody, sealBody } from "./values";

export { openRecord, parseJson };

/** Rows per query page while reading a list. */
export const READ_PAGE_ROWS = 1000;

let queueTail: Promise<unknown> = Promise.resolve();

/**
 * Runs the task after every write queued before it. On success the change event
 * is announced (key: the kind written, none for several); a failure announces nothing.
 */
export function queuedWrite<T>(
  changed: RecordKind | undefined,
  task: (rows: RecordRows) => Promise<T>,
): Promise<T> {
  const run = queueTail.then(async () => {
    const result = await task(recordRows());
    emitChange(changed);
    return result;
  });
  queueTail = run.catch(() => undefined);
  return run;
}

/**
 * Resolves once every write queued so far has ended (whether or not it succeeded): a
 * background task that waits for it before each step never holds up a sale more than one step.
 */
export function writesSettled(): Promise<void> {
  return queueTail.then(() => undefined);
}

/** Writes the batch as one transaction, in the queue. */
export function writeBatch(changed: RecordKind | undefined, batch: RowWrite[]): Promise<void> {
  return queuedWrite(changed, (rows) => rows.write(batch));
}

/**
 * Writes the batch in the queue without announcing it: for rows that only restate what
 * other rows hold (a day's totals worked out again), so no screen needs to read anew.
 */
export function quietWrite(batch: RowWrite[]): Promise<void> {
  return quietly((rows) => rows.write(batch));
}

/** Runs the task in the queue without announcing it: for writes that change no record's text. */
export function quietly<T>(task: (rows: RecordRows) => Promise<T>): Promise<T> {
  const run = queueTail.then(() => task(recordRows()));
  queueTail = run.catch(() => undefined);
  return run;
}

export interface RowPlace {
  day?: string;
  created?: string;
  /** The body that must be stored now (null: none), else the batch fails. */
  expect?: string | null;
}

/** A put of the record sealed under the data key. */
export async function sealedPut(
  kind: RecordKind,
  id: string,
  plain: string,
  place: RowPlace = {},
): Promise<RowWrite> {
  const write: RowWrite = {
    op: "put",
    kind,
    id,
    day: place.day ?? "",
    created: place.created ?? "",
    body: await sealBody(kind, id, plain),
  };
  if (place.expect !== undefined) write.expect = place.expect;
  return write;
}

/** The plain text of a record, or null when it is absent or does not open here. */
export async function readRecordText(kind: RecordKind, id: string): Promise<string | null> {
  const body = await recordRows().read(kind, id);
  return body ? openBody(kind, id, body) : null;
}

/** The parsed record; undefined when absent, unreadable or not JSON. */
export async function readRecordJson(kind: RecordKind, id: string): Promise<unknown> {
  const text = await readRecordText(kind, id);
  return text === null ? undefined : parseJson(text);
}

/** The stored rows of the kind in the days of the range, newest first, read page by page. */
export async function* storedRowsOf(
  rows: RecordRows,
  kind: RecordKind,
  range: DayRange = {},
): AsyncGenerator<StoredRow> {
  for await (const page of storedPagesOf(rows, kind, range)) yield* page;
}

/** storedRowsOf a page at a time, so a page's rows open side by side. */
export async function* storedPagesOf(
  rows: RecordRows,
  kind: RecordKind,
  range: DayRange = {},
): AsyncGenerator<StoredRow[]> {
  let cursor = "";
  for (;;) {
    const page = await rows.query({
      kind,
      fromDay: range.fromDay ?? "",
      toDay: range.toDay ?? "",
      cursor,
      limit: READ_PAGE_ROWS,
    });
    yield page.rows;
    if (page.next === null) return;
    cursor = page.next;
  }
}

/**
 * Every record of the kind in the days of the range, newest first, read page by
 * page. Rows that do not open here or are not JSON objects are passed over.
 */
export async function readRecordList<T>(kind: RecordKind, range: DayRange = {}): Promise<T[]> {
  const rows = recordRows();
  const records: T[] = [];
  let cursor = "";
  for (;;) {
    const page = await rows.queryOpened({
      kind,
      fromDay: range.fromDay ?? "",
      toDay: range.toDay ?? "",
      cursor,
      limit: READ_PAGE_ROWS,
    });
    const opened = await Promise.all(page.rows.map((row) => openRow<T>(kind, row)));
    for (const record of opened) if (record !== null) records.push(record);
    if (page.next === null) return records;
    cursor = page.next;
  }
}
