// Where a day stands: its tickets that stand, the voided ones and the reprints counted apart,
// the summary of the standing tickets, and the commissions and expenses paid out with the net.

import { buildDeductions, type Deductions } from "../reports/ledger";
import { filterDatedEntries, filterTransactions } from "../reports/period";
import type { Commission, Expense, TicketVoid, Transaction } from "../store/types";
import { standingTickets } from "./dayTotal";
import { summarise, type SalesSummary } from "./periodFigures";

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
