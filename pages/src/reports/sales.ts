// The sales summary and the day or month breakdown of a period's transactions.

import { localDateString } from "../store/calendar";
import { countingMode, hasSeveralCategories } from "../store/countingModes";
import type { MemberMode, Transaction } from "../store/types";
import type { ReportPeriod } from "./period";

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

/** Older tickets carry no payment method; they were all paid in cash. */
export function isCashPayment(transaction: Transaction): boolean {
  return transaction.payment_method === undefined || transaction.payment_method === "cash";
}

/** The payment method as the reports print it: upper case, CASH when missing. */
export function paymentText(transaction: Transaction): string {
  return (transaction.payment_method ?? "cash").toUpperCase();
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

export function summarise(transactions: readonly Transaction[]): SalesSummary {
  const summary: SalesSummary = {
    total_transactions: transactions.length,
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
  for (const t of transactions) {
    summary.total_members += t.member_count;
    summary.total_revenue += t.total_amount;
    if (isCashPayment(t)) {
      summary.cash_revenue += t.total_amount;
      summary.cash_count += 1;
    } else {
      summary.upi_revenue += t.total_amount;
      summary.upi_count += 1;
    }
    summary.total_adults += t.adult_count ?? 0;
    summary.total_children += t.child_count ?? 0;
    summary.total_males += t.male_count ?? 0;
    summary.total_females += t.female_count ?? 0;
  }
  return summary;
}

/**
 * One row per local calendar day, or per local month for "year", oldest first.
 */
export function breakdown(transactions: readonly Transaction[], period: ReportPeriod): PeriodRow[] {
  const byMonth = period === "year";
  const groups = new Map<string, { first: Date; row: PeriodRow }>();
  for (const t of transactions) {
    const at = new Date(t.transaction_date);
    if (Number.isNaN(at.getTime())) continue;
    const day = localDateString(at);
    // YYYY-MM-DD, or YYYY-MM for a month
    const key = byMonth ? day.slice(0, day.lastIndexOf("-")) : day;
    let group = groups.get(key);
    if (!group) {
      const first = new Date(at.getFullYear(), at.getMonth(), byMonth ? 1 : at.getDate());
      group = { first, row: { label: "", count: 0, members: 0, revenue: 0 } };
      groups.set(key, group);
    }
    group.row.count += 1;
    group.row.members += t.member_count;
    group.row.revenue += t.total_amount;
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
