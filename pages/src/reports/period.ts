// Report periods and the time windows that pick a period's records.

import { localDateString } from "../store/calendar";
import type { Transaction } from "../store/types";

export type ReportPeriod = "today" | "week" | "month" | "year" | "custom";

/** The periods in the order the Reports tab offers them. */
export const REPORT_PERIODS: readonly ReportPeriod[] = ["today", "week", "month", "year", "custom"];

const PERIOD_LABELS: Record<ReportPeriod, string> = {
  today: "Today",
  week: "This Week",
  month: "This Month",
  year: "This Year",
  custom: "Custom",
};

/** The text printed after "Period: " in every report. */
export function periodLabel(period: ReportPeriod): string {
  return PERIOD_LABELS[period];
}

/** A half-open span [start, end) of local time, in epoch milliseconds. */
export interface PeriodWindow {
  start: number;
  end: number;
}

export const DAY_MS = 86_400_000;

const CALENDAR_DATE = /^(\d{4})-(\d{2})-(\d{2})$/;

/**
 * Local midnight of a calendar date written YYYY-MM-DD, or NaN when the text is
 * not such a date (a NaN never lies in any window).
 */
export function localMidnightOf(date: string): number {
  const match = CALENDAR_DATE.exec(date);
  if (!match) return NaN;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  const midnight = new Date(year, month - 1, day);
  // Reject dates such as 2026-02-31 that Date would roll into March.
  if (midnight.getMonth() !== month - 1 || midnight.getDate() !== day) return NaN;
  return midnight.getTime();
}

function customBound(date: string, which: "From" | "To"): number | undefined {
  if (date === "") return undefined;
  const midnight = localMidnightOf(date);
  if (Number.isNaN(midnight)) {
    throw new Error(
      `The custom report's ${which} date "${date}" is not a calendar date; pick one as YYYY-MM-DD or leave it empty.`,
    );
  }
  return midnight;
}

/**
 * The window of a period. Days are stepped by whole 86,400,000 ms from today's
 * local midnight, so "week" is today and the six days before it.
 */
export function periodWindow(
  period: ReportPeriod,
  from = "",
  to = "",
  now: Date = new Date(),
): PeriodWindow {
  const today = new Date(now.getFullYear(), now.getMonth(), now.getDate()).getTime();
  const endOfToday = today + DAY_MS;
  switch (period) {
    case "today":
      return { start: today, end: endOfToday };
    case "week":
      return { start: today - 6 * DAY_MS, end: endOfToday };
    case "month":
      return { start: new Date(now.getFullYear(), now.getMonth(), 1).getTime(), end: endOfToday };
    case "year":
      return { start: new Date(now.getFullYear(), 0, 1).getTime(), end: endOfToday };
    case "custom": {
      const start = customBound(from, "From") ?? today;
      const toMidnight = customBound(to, "To");
      return { start, end: toMidnight === undefined ? endOfToday : toMidnight + DAY_MS };
    }
  }
}

function inWindow(time: number, window: PeriodWindow): boolean {
  return window.start <= time && time < window.end;
}

/** The transactions of a period, in list order. */
export function filterTransactions(
  transactions: readonly Transaction[],
  period: ReportPeriod,
  from = "",
  to = "",
  now: Date = new Date(),
): Transaction[] {
  const window = periodWindow(period, from, to, now);
  return transactions.filter((t) => inWindow(Date.parse(t.transaction_date), window));
}

/** The commissions or expenses of a period, each dated at local midnight of its `date`. */
export function filterDatedEntries<T extends { date: string }>(
  entries: readonly T[],
  period: ReportPeriod,
  from = "",
  to = "",
  now: Date = new Date(),
): T[] {
  const window = periodWindow(period, from, to, now);
  return entries.filter((e) => inWindow(localMidnightOf(e.date), window));
}

export interface PeriodDays {
  /** First and last local day of the window, YYYY-MM-DD. */
  fromDay: string;
  toDay: string;
}

/**
 * The local days the period's window covers; null when it covers none (a custom
 * From after its To, or a To before today without a From).
 */
export function periodDays(
  period: ReportPeriod,
  from = "",
  to = "",
  now: Date = new Date(),
): PeriodDays | null {
  const { start, end } = periodWindow(period, from, to, now);
  if (!(start < end)) return null;
  return { fromDay: localDateString(new Date(start)), toDay: localDateString(new Date(end - 1)) };
}
