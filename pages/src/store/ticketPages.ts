// Tickets a page at a time, for screens and documents that cannot hold a year of them:
// a page of opened tickets, the count of a span, the first and last day that has any,
// and the rows for a report built in another thread (recordOpener.ts).

import { localDateString } from "./calendar";
import { openTickets, type TicketRow } from "./recordOpener";
import { recordRows } from "./rowStore";
import type { DayRange } from "./rows";
import type { Transaction } from "./types";

export interface TicketPage {
  /** The page's tickets, newest first; rows that do not open here are passed over. */
  transactions: Transaction[];
  /** The cursor of the next page; null after the last. */
  next: string | null;
}

/** One page of the tickets of the days, newest first; cursor "" for the first page. */
export async function getTransactionPage(
  range: DayRange,
  cursor: string,
  limit: number,
): Promise<TicketPage> {
  const page = await recordRows().queryOpened({
    kind: "transaction",
    fromDay: range.fromDay ?? "",
    toDay: range.toDay ?? "",
    cursor,
    limit,
  });
  const transactions = await openTickets(page.rows);
  return { transactions, next: page.next };
}

/** The ticket rows of the days (all when left out), unreadable ones included. */
export function countTransactions(range: DayRange = {}): Promise<number> {
  return recordRows().count("transaction", range);
}

export interface TicketSpan {
  /** Every ticket row stored. */
  count: number;
  /** The first and the last day that has a ticket, YYYY-MM-DD. */
  firstDay: string;
  lastDay: string;
}

const EARLIEST_DAY = "1970-01-01";

function dayAfter(day: string, days: number): string {
  const [y, m, d] = day.split("-").map(Number) as [number, number, number];
  return localDateString(new Date(y, m - 1, d + days));
}

function daysBetween(from: string, to: string): number {
  const [a, b] = [from, to].map((day) => {
    const [y, m, d] = day.split("-").map(Number) as [number, number, number];
    return Date.UTC(y, m - 1, d);
  });
  return Math.round((b! - a!) / 86_400_000);
}

/**
 * How many tickets are stored and over which days: what "Clear All" would delete.
 * The first day is found by halving the days before the last one (about fifteen counts).
 */
export async function transactionSpan(): Promise<TicketSpan | null> {
  const rows = recordRows();
  const count = await rows.count("transaction");
  if (count === 0) return null;
  const newest = await rows.query({ kind: "transaction", cursor: "", limit: 1 });
  const lastDay = newest.rows[0]?.day || EARLIEST_DAY;
  // The smallest number of days after EARLIEST_DAY up to which some ticket lies.
  let [lo, hi] = [0, Math.max(0, daysBetween(EARLIEST_DAY, lastDay))];
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    const found = await rows.count("transaction", { toDay: dayAfter(EARLIEST_DAY, mid) });
    if (found > 0) hi = mid;
    else lo = mid + 1;
  }
  return { count, firstDay: dayAfter(EARLIEST_DAY, lo), lastDay };
}

/** The rows of the tickets of the days, newest first, a page at a time. */
export async function* ticketRowPages(
  range: DayRange,
  pageRows: number,
  signal?: AbortSignal,
): AsyncGenerator<TicketRow[]> {
  const rows = recordRows();
  let cursor = "";
  for (;;) {
    signal?.throwIfAborted();
    const page = await rows.queryOpened({
      kind: "transaction",
      fromDay: range.fromDay ?? "",
      toDay: range.toDay ?? "",
      cursor,
      limit: pageRows,
    });
    yield page.rows.map((row) =>
      "text" in row ? { id: row.id, text: row.text } : { id: row.id, body: row.body },
    );
    if (page.next === null) return;
    cursor = page.next;
  }
}
