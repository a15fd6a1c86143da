// The day summary's tiles and money chips, from the day's figures.

import { formatMoney } from "../reports";
import { countingMode } from "../store/countingModes";
import type { MemberMode } from "../store/types";
import { summaryTiles, type DayFigures, type SummaryTile, type TileLabels } from "../figures";

/** A tile of the day summary: it fades in after the panel shows, at its delay. */
export interface DayTile extends SummaryTile {
  delayMs: number;
}

const TILE_STEP_MS = 60;
const REVENUE_DELAY_MS = 240;

const DAY_TILE_LABELS: TileLabels = {
  tickets: "Tickets",
  revenue: "Revenue",
  category: (category) => category.title,
  apart: { voided: "Voided", reprints: "Reprints" },
};

/** "Tickets", one tile per category of the mode, "Revenue"; "Voided" and "Reprints" once there are any. */
export function dayTiles(
  figures: Pick<DayFigures, "summary" | "voided" | "reprints">,
  mode: MemberMode,
  symbol: string,
): DayTile[] {
  const categories = countingMode(mode).categories.length;
  // The tickets first, each category a step later, the revenue and the counts apart last.
  return summaryTiles(figures, mode, symbol, DAY_TILE_LABELS).map((tile, index) => ({
    ...tile,
    delayMs: index <= categories ? index * TILE_STEP_MS : REVENUE_DELAY_MS,
  }));
}

export type ChipTone = "cash" | "upi" | "commission" | "expense" | "net" | "net-below-zero";

export interface MoneyChip {
  caption: string;
  figure: string;
  tone: ChipTone;
}

/** Cash, UPI, what went out, and what is left. */
export function moneyChips(figures: DayFigures, symbol: string): MoneyChip[] {
  const { summary, deductions } = figures;
  const net = deductions.netRevenue;
  return [
    { caption: "💵 Cash", figure: formatMoney(summary.cash_revenue, symbol), tone: "cash" },
    { caption: "📱 UPI", figure: formatMoney(summary.upi_revenue, symbol), tone: "upi" },
    {
      caption: "🤝 Commission",
      figure: "-" + formatMoney(deductions.totalCommissions, symbol),
      tone: "commission",
    },
    {
      caption: "💸 Expenses",
      figure: "-" + formatMoney(deductions.totalExpenses, symbol),
      tone: "expense",
    },
    {
      caption: "Net Revenue",
      figure: formatMoney(net, symbol),
      // A net that rounds to 0.00 shows as 0.00, so it is not drawn as a loss either.
      tone: Number(net.toFixed(2)) < 0 ? "net-below-zero" : "net",
    },
  ];
}
