// A period's sales from the stored day totals instead of from every ticket: the days a
// period's window covers, and the summary and breakdown those days' totals give.

import { localDateString } from "../store/calendar";
import type { DayTotal, TicketFigures } from "../store/ticketFigures";
import { periodWindow, type ReportPeriod } from "./period";
import { breakdownOfDays, summaryOfFigures, type PeriodRow, type SalesSummary } from "./sales";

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

const both = (total: DayTotal, field: keyof TicketFigures) => total.cash[field] + total.upi[field];

/** The SalesSummary of the tickets the day totals count. */
export function summaryOfDays(totals: readonly DayTotal[]): SalesSummary {
  return summaryOfFigures(totals);
}

/** The breakdown rows of the day totals: by day, or by month for "year". */
export function breakdownOfTotals(totals: readonly DayTotal[], period: ReportPeriod): PeriodRow[] {
  return breakdownOfDays(
    totals
      .filter((total) => both(total, "tickets") > 0)
      .map((total) => ({
        day: total.day,
        count: both(total, "tickets"),
        members: both(total, "members"),
        revenue: both(total, "amount"),
      })),
    period,
  );
}
