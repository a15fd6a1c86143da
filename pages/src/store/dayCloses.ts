// Closing and reopening a day: a close (kind "day_close") holds the drawer's count and the
// day's figures as they stood at that moment; a reopen (kind "day_reopen") points at the
// close it lifts. Both are only ever added: a day closed, reopened and closed again keeps
// all three rows, and the newest of them says whether the day takes sales.

import { localDateString } from "./calendar";
import { isSignedIn } from "./credentials";
import { queuedWrite, readRecordList, sealedPut, storedRowsOf, openRecord } from "./recordIo";
import { newRecordId } from "./recordPlaces";
import { recordRows } from "./rowStore";
import type { DayRange, RecordKind, RecordRows } from "./rows";
import type { DayClose, DayReopen } from "./types";

export const CLOSE_KIND = "day_close";
export const REOPEN_KIND = "day_reopen";

/** Where the close is made, as it is recorded and printed. */
export const CLOSE_COUNTER = "Counter";

/** A close as the counter hands it in; the store adds id, day, counter and created_at. */
export type NewDayClose = Omit<DayClose, "id" | "day" | "counter" | "created_at">;

async function dayRecords<T>(rows: RecordRows, kind: RecordKind, day: string): Promise<T[]> {
  const found: T[] = [];
  for await (const row of storedRowsOf(rows, kind, { fromDay: day, toDay: day })) {
    const record = await openRecord<T>(kind, row.id, row.body);
    if (record !== null) found.push(record);
  }
  return found;
}

function newestOf<T extends { created_at: string }>(list: readonly T[]): T | null {
  let newest: T | null = null;
  for (const record of list)
    if (newest === null || record.created_at > newest.created_at) newest = record;
  return newest;
}

/** The close that holds the day shut, or null when the day takes sales. */
export async function closeHolding(rows: RecordRows, day: string): Promise<DayClose | null> {
  const [closes, reopens] = await Promise.all([
    dayRecords<DayClose>(rows, CLOSE_KIND, day),
    dayRecords<DayReopen>(rows, REOPEN_KIND, day),
  ]);
  const close = newestOf(closes);
  if (close === null) return null;
  return reopens.some((r) => r.close_id === close.id) ? null : close;
}

/** HH:MM of a moment in local time, as the counter's clock shows it. */
function localTime(iso: string): string {
  const at = new Date(iso);
  if (Number.isNaN(at.getTime())) return "an unknown time";
  const two = (n: number) => String(n).padStart(2, "0");
  return `${two(at.getHours())}:${two(at.getMinutes())}`;
}

/** The error a sale on a closed day meets: what happened, and who can undo it. */
export function closedDayError(close: DayClose): Error {
  return new Error(
    `The day ${close.day} was closed at ${localTime(close.created_at)} with the cash counted: no ticket is sold until an admin reopens it (Admin → Reports → Day closes → "Reopen day").`,
  );
}

/** The close holding the local day of `now` shut, or null while it takes sales. */
export function dayCloseOf(now: Date = new Date()): Promise<DayClose | null> {
  // Read outside the write queue: a read announces no change, so no screen reads again.
  return closeHolding(recordRows(), localDateString(now));
}

/** Records the close of the local day of `now`; a day already closed is refused. */
export function closeDay(close: NewDayClose, now: Date = new Date()): Promise<DayClose> {
  const day = localDateString(now);
  return queuedWrite(CLOSE_KIND, async (rows) => {
    const holding = await closeHolding(rows, day);
    if (holding !== null) {
      throw new Error(
        `The day ${day} is already closed (at ${localTime(holding.created_at)}): nothing was recorded.`,
      );
    }
    const record: DayClose = {
      ...close,
      id: newRecordId(),
      day,
      counter: CLOSE_COUNTER,
      created_at: now.toISOString(),
    };
    await rows.write([
      await sealedPut(CLOSE_KIND, record.id, JSON.stringify(record), {
        day,
        created: record.created_at,
      }),
    ]);
    return record;
  });
}

/**
 * Reopens the day of the close for sales; only a signed-in admin may, and only the close
 * that still holds its day shut.
 */
export async function reopenDay(closeId: string, now: Date = new Date()): Promise<DayReopen> {
  // Asked before the queue: an expired sign-in is removed by a write of its own.
  if (!(await isSignedIn())) {
    throw new Error("Only a signed-in admin can reopen a day: sign in and press Reopen day again.");
  }
  return queuedWrite(REOPEN_KIND, async (rows) => {
    const closes = await readRecordList<DayClose>(CLOSE_KIND);
    const close = closes.find((c) => c.id === closeId);
    if (!close) throw new Error("That close is not recorded: nothing was reopened.");
    const holding = await closeHolding(rows, close.day);
    if (holding?.id !== close.id) {
      throw new Error(`The day ${close.day} is not held shut by that close: nothing was reopened.`);
    }
    const reopen: DayReopen = {
      id: newRecordId(),
      day: close.day,
      close_id: close.id,
      by: "admin",
      created_at: now.toISOString(),
    };
    await rows.write([
      await sealedPut(REOPEN_KIND, reopen.id, JSON.stringify(reopen), {
        day: close.day,
        created: reopen.created_at,
      }),
    ]);
    return reopen;
  });
}

/** The closes of the days in the range (all when left out), newest first. */
export function getDayCloses(range?: DayRange): Promise<DayClose[]> {
  return readRecordList<DayClose>(CLOSE_KIND, range);
}

/** The reopens of the days in the range (all when left out), newest first. */
export function getDayReopens(range?: DayRange): Promise<DayReopen[]> {
  return readRecordList<DayReopen>(REOPEN_KIND, range);
}

/** The float the last close left for the next day; 0 before the first close. */
export async function lastFloatLeft(): Promise<number> {
  const closes = await getDayCloses();
  const newest = newestOf(closes);
  const left = newest?.float_left;
  return typeof left === "number" && Number.isFinite(left) && left >= 0 ? left : 0;
}
