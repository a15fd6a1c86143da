// The rows of day totals (kind "day_total", id YYYYMMDD): written in the same batch as
// every ticket, every void and every single delete, removed with the tickets they count. A total
// that does not account for every ticket row of its day (rows from before totals
// were kept, a restored backup document, another window's write) is worked out again
// from the day's tickets when a period is read, and stored again without announcement.

import { localDateString } from "./calendar";
import { openRecord, quietWrite, sealedPut, storedRowsOf } from "./recordIo";
import { recordRows } from "./rowStore";
import { isRowConflict, type RecordRows, type RowWrite } from "./rows";
import {
  emptyDayTotal,
  parseDayTotal,
  withTicket,
  withVoid,
  type DayTotal,
} from "../figures/dayTotal";
import type { Transaction } from "./types";
import { openBody } from "./values";

export const DAY_TOTAL_KIND = "day_total";
export const VOID_KIND = "ticket_void";

/** Tries before a day whose tickets keep changing is left to the next read. */
const REBUILD_ATTEMPTS = 3;

export interface StoredDayTotal {
  /** The stored body as it is now (null: none), the guard of the next write. */
  body: string | null;
  /** The figures it holds; null when absent or unreadable. */
  total: DayTotal | null;
}

export interface DaySpan {
  fromDay: string;
  toDay: string;
}

/** How far working out missing totals has come. */
export interface RebuildProgress {
  daysDone: number;
  days: number;
}

export function dayTotalId(day: string): string {
  return day.replaceAll("-", "");
}

/** The put of a day's total, guarded by the body it replaces. */
export function dayTotalPut(total: DayTotal, expect: string | null): Promise<RowWrite> {
  return sealedPut(DAY_TOTAL_KIND, dayTotalId(total.day), JSON.stringify(total), {
    day: total.day,
    expect,
  });
}

export async function readDayTotal(rows: RecordRows, day: string): Promise<StoredDayTotal> {
  const body = await rows.read(DAY_TOTAL_KIND, dayTotalId(day));
  const text = body === null ? null : await openBody(DAY_TOTAL_KIND, dayTotalId(day), body);
  return { body, total: body === null ? null : parseDayTotal(text, day) };
}

/** Every calendar day from the first to the last, as YYYY-MM-DD. */
export function calendarDays(span: DaySpan): string[] {
  const days: string[] = [];
  const [y, m, d] = span.fromDay.split("-").map(Number) as [number, number, number];
  for (let step = 0; ; step++) {
    const day = localDateString(new Date(y, m - 1, d + step));
    if (day > span.toDay) return days;
    days.push(day);
  }
}

/** The ids of the tickets of the days that a void points at. */
export async function voidedTicketIds(rows: RecordRows, span: DaySpan): Promise<Set<string>> {
  const voided = new Set<string>();
  // The row's id is the ticket's id, so even a void that does not open here takes its ticket out.
  for await (const row of storedRowsOf(rows, VOID_KIND, span)) voided.add(row.id);
  return voided;
}

/** The figures of a day worked out from its ticket rows, the voided ones out of them. */
async function countDay(rows: RecordRows, day: string): Promise<DayTotal> {
  const voided = await voidedTicketIds(rows, { fromDay: day, toDay: day });
  let total = emptyDayTotal(day);
  for await (const row of storedRowsOf(rows, "transaction", { fromDay: day, toDay: day })) {
    const ticket = await openRecord<Transaction>("transaction", row.id, row.body);
    total = withTicket(total, ticket, 1);
    if (ticket !== null && voided.has(row.id)) total = withVoid(total, ticket);
  }
  return total;
}

/**
 * Works the day's total out again and stores it, unless the day changed meanwhile
 * (every change of a day's tickets rewrites its total, so the guard sees it).
 */
async function rebuildDay(rows: RecordRows, day: string, stored: StoredDayTotal) {
  let body = stored.body;
  for (let attempt = 1; ; attempt++) {
    const total = await countDay(rows, day);
    try {
      await quietWrite([await dayTotalPut(total, body)]);
      return total;
    } catch (error) {
      if (!isRowConflict(error) || attempt >= REBUILD_ATTEMPTS) {
        console.warn(`[store] the totals of ${day} were not stored again`, error);
        return total;
      }
      body = (await readDayTotal(rows, day)).body;
    }
  }
}

async function storedTotals(rows: RecordRows, span: DaySpan): Promise<Map<string, StoredDayTotal>> {
  const found = new Map<string, StoredDayTotal>();
  for await (const row of storedRowsOf(rows, DAY_TOTAL_KIND, span)) {
    found.set(row.day, {
      body: row.body,
      total: parseDayTotal(await openBody(DAY_TOTAL_KIND, row.id, row.body), row.day),
    });
  }
  return found;
}

/**
 * The totals of every day of the span that has tickets, oldest first. The stored
 * totals are checked against the count of ticket rows, a half of the span at a
 * time, so only the days that disagree are read ticket by ticket.
 */
export async function readDayTotals(
  span: DaySpan,
  onRebuild?: (progress: RebuildProgress) => void,
): Promise<DayTotal[]> {
  const rows = recordRows();
  const stored = await storedTotals(rows, span);
  const days = calendarDays(span);
  // accounted[i]: the ticket rows the stored totals of days[0..i-1] account for.
  const accounted = [0];
  for (const day of days) accounted.push(accounted.at(-1)! + (stored.get(day)?.total?.rows ?? 0));

  const stale: string[] = [];
  const check = async (lo: number, hi: number, counted?: number): Promise<void> => {
    const rowsThere =
      counted ?? (await rows.count("transaction", { fromDay: days[lo]!, toDay: days[hi]! }));
    if (rowsThere === accounted[hi + 1]! - accounted[lo]!) return;
    if (lo === hi) {
      stale.push(days[lo]!);
      return;
    }
    const mid = (lo + hi) >> 1;
    await check(lo, mid);
    await check(mid + 1, hi);
  };
  if (days.length > 0) await check(0, days.length - 1);

  const inSpan = new Set(days);
  const totals = new Map<string, DayTotal>();
  for (const [day, { total }] of stored) if (total && inSpan.has(day)) totals.set(day, total);
  for (const [index, day] of stale.entries()) {
    onRebuild?.({ daysDone: index, days: stale.length });
    totals.set(day, await rebuildDay(rows, day, stored.get(day) ?? { body: null, total: null }));
  }
  if (stale.length > 0) onRebuild?.({ daysDone: stale.length, days: stale.length });
  return [...totals.values()]
    .filter((total) => total.rows > 0)
    .sort((a, b) => (a.day < b.day ? -1 : a.day > b.day ? 1 : 0));
}
