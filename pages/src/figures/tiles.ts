// A summary as tiles: the tickets, the count of each category of the counting mode, the
// revenue, and the voided tickets and reprints counted apart once there are any. The words
// are the screen's own; the figures and their order are the same everywhere.

import { formatMoney } from "../reports/text";
import { countingMode, type CountingCategory } from "../store/countingModes";
import type { MemberMode } from "../store/types";
import type { SalesSummary } from "./periodFigures";

export interface SummaryTile {
  label: string;
  value: string;
  /** The revenue tile, which a screen may draw in its primary colour. */
  money: boolean;
}

/** The words of a screen's tiles. */
export interface TileLabels {
  tickets: string;
  revenue: string;
  /** A category's tile; `alone` when the mode counts no other category. */
  category(category: CountingCategory, alone: boolean): string;
  /** The tiles of the counts kept apart from the summary; none without these words. */
  apart?: { voided: string; reprints: string };
}

/** The summary, and the tickets voided and the reprints made, which it leaves out. */
export interface TileFigures {
  summary: SalesSummary;
  voided?: number;
  reprints?: number;
}

export function summaryTiles(
  figures: TileFigures,
  mode: MemberMode | undefined,
  symbol: string,
  labels: TileLabels,
): SummaryTile[] {
  const { summary } = figures;
  const { categories } = countingMode(mode);
  const alone = categories.length === 1;
  const tile = (label: string, value: string, money = false): SummaryTile => ({
    label,
    value,
    money,
  });
  const apart: SummaryTile[] = [];
  const { voided = 0, reprints = 0 } = figures;
  if (labels.apart && voided > 0) apart.push(tile(labels.apart.voided, String(voided)));
  if (labels.apart && reprints > 0) apart.push(tile(labels.apart.reprints, String(reprints)));
  return [
    tile(labels.tickets, String(summary.total_transactions)),
    ...categories.map((c) => tile(labels.category(c, alone), String(summary[c.summaryField]))),
    tile(labels.revenue, formatMoney(summary.total_revenue, symbol), true),
    ...apart,
  ];
}
