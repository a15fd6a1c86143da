// A period's sales from the stored day totals instead of from every ticket: the days a
// period's window covers, and the summary and breakdown those days' totals give.

import { localDateString } from "../store/calendar";
import type { DayTotal, TicketFigures } from "../store/ticketFigures";
import { periodWindow, type ReportPeriod } from "./period";
import { breakdownOfDays, type PeriodRow, type SalesSummary } from "./sales";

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
  const summary: SalesSummary = {
    total_transactions: 0,
    total_members: 0,
    total_revenue: 0,
    cash_revenue: 0,
    upi_revenue: 0,
    cash_count: 0,
    upi_count: 0,
    total_adults: 0,
    total_children: 0,
    total_males: 0,
    total_females: 0,
  };
  for (const total of totals) {
    summary.total_transactions += both(total, "tickets");
    summary.total_members += both(total, "members");
    summary.total_revenue += both(total, "amount");
    summary.cash_revenue += total.cash.amount;
    summary.upi_revenue += total.upi.amount;
    summary.cash_count += total.cash.tickets;
    summary.upi_count += total.upi.tickets;
    summary.total_adults += both(total, "adults");
    summary.total_children += both(total, "children");
    summary.total_males += both(total, "males");
    summary.total_females += both(total, "females");
  }
  return summary;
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
