// A period's sales summary and its day or month breakdown: from the stored day totals (the
// Reports tab), or from the tickets themselves (the counter's day, the documents' lists), by
// the same sums.

import type { ReportPeriod } from "../reports/period";
import { localDateString } from "../store/calendar";
import { countingMode, hasSeveralCategories } from "../store/countingModes";
import type { MemberMode, Transaction } from "../store/types";
import {
  isCashPayment,
  noFigures,
  type DayTotal,
  type PaymentFigures,
  type TicketFigures,
} from "./dayTotal";

export interface SalesSummary {
  total_transactions: number;
  total_members: number;
  total_revenue: number;
  cash_revenue: number;
  upi_revenue: number;
  cash_count: number;
  upi_count: number;
  total_adults: number;
  total_children: number;
  total_males: number;
  total_females: number;
}

export interface PeriodRow {
  label: string;
  count: number;
  members: number;
  revenue: number;
}

/** The summary's count lines of a member mode: label and value ("Total Adults"). */
export function memberCountLines(summary: SalesSummary, mode: MemberMode): [string, number][] {
  const lines = countingMode(mode).categories.map((c): [string, number] => [
    `Total ${c.plural}`,
    summary[c.summaryField],
  ]);
  if (hasSeveralCategories(mode)) lines.push(["Total Persons", summary.total_members]);
  return lines;
}

/** The summary of tickets given as their figures by payment method. */
export function summaryOfFigures(parts: Iterable<PaymentFigures>): SalesSummary {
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
  for (const { cash, upi } of parts) {
    summary.total_transactions += cash.tickets + upi.tickets;
    summary.total_members += cash.members + upi.members;
    summary.total_revenue += cash.amount + upi.amount;
    summary.cash_revenue += cash.amount;
    summary.upi_revenue += upi.amount;
    summary.cash_count += cash.tickets;
    summary.upi_count += upi.tickets;
    summary.total_adults += cash.adults + upi.adults;
    summary.total_children += cash.children + upi.children;
    summary.total_males += cash.males + upi.males;
    summary.total_females += cash.females + upi.females;
  }
  return summary;
}

// The figures of the payment method a ticket was not paid by, one object for every ticket.
const NO_FIGURES: TicketFigures = Object.freeze(noFigures());

function* ticketFigures(transactions: readonly Transaction[]): Generator<PaymentFigures> {
  for (const t of transactions) {
    const figures: TicketFigures = {
      tickets: 1,
      members: t.member_count,
      amount: t.total_amount,
      adults: t.adult_count ?? 0,
      children: t.child_count ?? 0,
      males: t.male_count ?? 0,
      females: t.female_count ?? 0,
    };
    yield isCashPayment(t)
      ? { cash: figures, upi: NO_FIGURES }
      : { cash: NO_FIGURES, upi: figures };
  }
}

export function summarise(transactions: readonly Transaction[]): SalesSummary {
  return summaryOfFigures(ticketFigures(transactions));
}

/** The summary of the tickets the day totals count. */
export function summaryOfDays(totals: readonly DayTotal[]): SalesSummary {
  return summaryOfFigures(totals);
}

/** The figures of one local day (YYYY-MM-DD) that go into a breakdown row. */
export interface BreakdownDay {
  day: string;
  count: number;
  members: number;
  revenue: number;
}

/**
 * One row per local calendar day, or per local month for "year", oldest first, from
 * figures of single days (a ticket each, or a day's totals).
 */
export function breakdownOfDays(days: Iterable<BreakdownDay>, period: ReportPeriod): PeriodRow[] {
  const byMonth = period === "year";
  const groups = new Map<string, { first: Date; row: PeriodRow }>();
  for (const figures of days) {
    // YYYY-MM-DD, or YYYY-MM for a month
    const key = byMonth ? figures.day.slice(0, 7) : figures.day;
    let group = groups.get(key);
    if (!group) {
      const [y, m, d] = figures.day.split("-").map(Number) as [number, number, number];
      const first = new Date(y, m - 1, byMonth ? 1 : d);
      group = { first, row: { label: "", count: 0, members: 0, revenue: 0 } };
      groups.set(key, group);
    }
    group.row.count += figures.count;
    group.row.members += figures.members;
    group.row.revenue += figures.revenue;
  }
  const labelOptions: Intl.DateTimeFormatOptions = byMonth
    ? { month: "short", year: "numeric" }
    : { weekday: "short", day: "2-digit", month: "short" };
  return [...groups.entries()]
    .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))
    .map(([, { first, row }]) => ({
      ...row,
      label: first.toLocaleDateString("en-IN", labelOptions),
    }));
}

function* ticketDays(transactions: readonly Transaction[]): Generator<BreakdownDay> {
  for (const t of transactions) {
    const at = new Date(t.transaction_date);
    if (Number.isNaN(at.getTime())) continue;
    yield { day: localDateString(at), count: 1, members: t.member_count, revenue: t.total_amount };
  }
}

/**
 * One row per local calendar day, or per local month for "year", oldest first.
 */
export function breakdown(transactions: readonly Transaction[], period: ReportPeriod): PeriodRow[] {
  return breakdownOfDays(ticketDays(transactions), period);
}

const both = (total: DayTotal, field: keyof TicketFigures) => total.cash[field] + total.upi[field];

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
