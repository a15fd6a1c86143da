// What the Reports tab writes on its tiles and headings, from the figures of the
// report model: the tiles of the counting mode, the breakdown's heading, the words
// that follow a count, and the totals line under the tickets.

import type { PeriodRow, ReportPeriod, SalesSummary } from "../reports";
import { formatMoney } from "../reports";
import { counted } from "../reports/text";
import { countingMode, hasSeveralCategories } from "../store/countingModes";
import type { MemberMode } from "../store/types";

export interface SummaryTile {
  label: string;
  value: string;
  /** The revenue tile is drawn in the primary colour. */
  money: boolean;
}

/** "Transactions", the mode's counts ("Total Members" for a single category), "Total Revenue". */
export function summaryTiles(
  summary: SalesSummary,
  mode: MemberMode | undefined,
  currencySymbol: string,
): SummaryTile[] {
  const entry = countingMode(mode);
  const counts = hasSeveralCategories(entry.mode)
    ? entry.categories.map((c) => ({ label: c.title, value: summary[c.summaryField] }))
    : [{ label: "Total Members", value: summary.total_members }];
  return [
    { label: "Transactions", value: String(summary.total_transactions), money: false },
    ...counts.map(({ label, value }) => ({ label, value: String(value), money: false })),
    {
      label: "Total Revenue",
      value: formatMoney(summary.total_revenue, currencySymbol),
      money: true,
    },
  ];
}

/** The grid's class: three tiles in 2 columns (3 wide), four or five in 2 (4 wide). */
export function tileGridClass(tiles: number): string {
  return tiles <= 3 ? "report-tiles report-tiles-3" : "report-tiles report-tiles-4";
}

export interface BreakdownHeading {
  title: string;
  /** The muted count after the title: always plural, so one day reads "(1 days)". */
  count: string;
}

/** "Monthly Analysis" for a year; "Day Summary" for one day, else "Daily Analysis". */
export function breakdownHeading(
  period: ReportPeriod,
  rows: readonly PeriodRow[],
): BreakdownHeading {
  if (period === "year") return { title: "Monthly Analysis", count: `(${rows.length} months)` };
  return {
    title: rows.length === 1 ? "Day Summary" : "Daily Analysis",
    count: `(${rows.length} days)`,
  };
}

export const ticketsText = (count: number) => counted(count, "ticket", "tickets");
export const entriesText = (count: number) => counted(count, "entry", "entries");

/** The payment part of the transactions' totals line: "3×Cash / 2×UPI". */
export function paymentTotals(summary: SalesSummary): string {
  return `${summary.cash_count}×Cash / ${summary.upi_count}×UPI`;
}

/** The net revenue tile's colour: the light primary at zero or more, the error colour below. */
export function netRevenueClass(netRevenue: number): string {
  return formatMoney(netRevenue, "").startsWith("-") ? "net-negative" : "net-positive";
}
