// What the Reports tab writes on its tiles and headings, from the figures of the
// report model: the tiles of the counting mode, the breakdown's heading, the words
// that follow a count, and the totals line under the tickets.

import {
  summaryTiles,
  type PeriodRow,
  type SalesSummary,
  type SummaryTile,
  type TileLabels,
} from "../figures";
import type { ReportPeriod } from "../reports";
import { formatMoney } from "../reports";
import { counted } from "../reports/text";
import type { MemberMode } from "../store/types";

const REPORT_TILE_LABELS: TileLabels = {
  tickets: "Transactions",
  revenue: "Total Revenue",
  category: (category, alone) => (alone ? `Total ${category.plural}` : category.title),
};

/** "Transactions", the mode's counts ("Total Members" for a single category), "Total Revenue". */
export function reportTiles(
  summary: SalesSummary,
  mode: MemberMode | undefined,
  currencySymbol: string,
): SummaryTile[] {
  return summaryTiles({ summary }, mode, currencySymbol, REPORT_TILE_LABELS);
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
