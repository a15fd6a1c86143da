// Where the day stands: today's tickets, persons, revenue by payment method, the
// commissions and expenses paid out and the net, as the day summary shows them.

import {
  buildDeductions,
  filterDatedEntries,
  filterTransactions,
  formatMoney,
  summarise,
  type Deductions,
  type SalesSummary,
} from "../reports";
import { countingMode } from "../store/countingModes";
import { standingTickets } from "../store/ticketFigures";
import type { Commission, Expense, MemberMode, TicketVoid, Transaction } from "../store/types";

export interface DayRecords {
  transactions: readonly Transaction[];
  voids: readonly Pick<TicketVoid, "ticket_id">[];
  reprints: readonly unknown[];
  commissions: readonly Commission[];
  expenses: readonly Expense[];
}

export interface DayFigures {
  /** Today's tickets that stand (no void points at them), in list order. */
  transactions: Transaction[];
  /** Today's tickets voided, and the reprints made today: counted apart from the tickets. */
  voided: number;
  reprints: number;
  summary: SalesSummary;
  /** Today's commissions and expenses, their sums and the net revenue. */
  deductions: Deductions;
}

/**
 * The figures of the local day of `now`: tickets sold since local midnight, and the
 * entries whose date is today's local date.
 */
export function dayFigures(records: DayRecords, now: Date = new Date()): DayFigures {
  const sold = filterTransactions(records.transactions, "today", "", "", now);
  const transactions = standingTickets(sold, new Set(records.voids.map((v) => v.ticket_id)));
  const commissions = filterDatedEntries(records.commissions, "today", "", "", now);
  const expenses = filterDatedEntries(records.expenses, "today", "", "", now);
  const summary = summarise(transactions);
  return {
    transactions,
    voided: sold.length - transactions.length,
    reprints: records.reprints.length,
    summary,
    deductions: buildDeductions(commissions, expenses, summary),
  };
}

export interface SummaryTile {
  label: string;
  value: string;
  /** When the tile fades in, after the panel shows. */
  delayMs: number;
}

const TILE_STEP_MS = 60;
const REVENUE_DELAY_MS = 240;

/** "Tickets", one tile per category of the mode, "Revenue"; "Voided" and "Reprints" once there are any. */
export function summaryTiles(
  figures: Pick<DayFigures, "summary" | "voided" | "reprints">,
  mode: MemberMode,
  symbol: string,
): SummaryTile[] {
  const { summary } = figures;
  const apart: SummaryTile[] = [];
  if (figures.voided > 0) {
    apart.push({ label: "Voided", value: String(figures.voided), delayMs: REVENUE_DELAY_MS });
  }
  if (figures.reprints > 0) {
    apart.push({ label: "Reprints", value: String(figures.reprints), delayMs: REVENUE_DELAY_MS });
  }
  return [
    { label: "Tickets", value: String(summary.total_transactions), delayMs: 0 },
    ...countingMode(mode).categories.map((c, i) => ({
      label: c.title,
      value: String(summary[c.summaryField]),
      delayMs: (i + 1) * TILE_STEP_MS,
    })),
    {
      label: "Revenue",
      value: formatMoney(summary.total_revenue, symbol),
      delayMs: REVENUE_DELAY_MS,
    },
    ...apart,
  ];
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
