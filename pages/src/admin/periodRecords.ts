// What the Reports tab shows of a period, read from the store: the day totals (one row
// per day, not every ticket), the period's commissions and expenses, and what the
// report model makes of them. The tickets themselves are read a page at a time by the
// list that shows them, and by the documents as they are built.

import {
  breakdownOfTotals,
  summaryOfDays,
  type DayTotal,
  type PeriodRow,
  type SalesSummary,
} from "../figures";
import {
  buildDeductions,
  filterDatedEntries,
  ledger,
  periodDays,
  type Deductions,
  type PeriodDays,
  type PersonLedgerRow,
  type ReportPeriod,
} from "../reports";
import {
  countTransactions,
  getCommissions,
  getDayCloses,
  getDayReopens,
  getDayTotals,
  getExpenses,
  getVoids,
  type RebuildProgress,
} from "../store";
import { ALL_COUNTERS, type CounterFilter } from "../reports/counterFilter";
import type { Commission, DayClose, DayReopen, Expense, TicketVoid } from "../store/types";

export interface PeriodChoice {
  period: ReportPeriod;
  /** The custom range's dates as typed, YYYY-MM-DD or "". */
  from: string;
  to: string;
}

export interface PeriodRecords {
  choice: PeriodChoice;
  /** Whose tickets the figures, voids and lists hold: every counter's, or one counter's. */
  counter: CounterFilter;
  /** The local days the period covers; null when it covers none. */
  days: PeriodDays | null;
  /** The day totals of the days with tickets, oldest first. */
  totals: DayTotal[];
  /** The voids of the period's tickets (their figures are already out of the totals). */
  voids: TicketVoid[];
  summary: SalesSummary;
  rows: PeriodRow[];
  commissions: Commission[];
  expenses: Expense[];
  deductions: Deductions;
  ledgerRows: PersonLedgerRow[];
  /** Ticket rows of every period: "Clear All" has something to delete. */
  storedTickets: number;
  /** The closes of the period's days and the reopens that lift them, newest first. */
  closes: DayClose[];
  reopens: DayReopen[];
}

/** The store reads a period needs, passed in so the view's use of them is tested alone. */
export interface PeriodReader {
  getDayTotals: typeof getDayTotals;
  getCommissions: typeof getCommissions;
  getExpenses: typeof getExpenses;
  getVoids: typeof getVoids;
  countTransactions: typeof countTransactions;
  getDayCloses: typeof getDayCloses;
  getDayReopens: typeof getDayReopens;
}

export const storeReader: PeriodReader = {
  getDayTotals,
  getCommissions,
  getExpenses,
  getVoids,
  countTransactions,
  getDayCloses,
  getDayReopens,
};

/** The days of the choice as of now; null for a window that covers no day. */
export function daysOf(choice: PeriodChoice, now: Date = new Date()): PeriodDays | null {
  try {
    return periodDays(choice.period, choice.from, choice.to, now);
  } catch {
    // A date field holding something other than a date selects nothing.
    return null;
  }
}

export async function readPeriodRecords(
  choice: PeriodChoice,
  {
    now = new Date(),
    reader = storeReader,
    onRebuild,
  }: { now?: Date; reader?: PeriodReader; onRebuild?: (progress: RebuildProgress) => void } = {},
): Promise<PeriodRecords> {
  const days = daysOf(choice, now);
  const [totals, commissions, expenses, voids, storedTickets, closes, reopens] = days
    ? await Promise.all([
        reader.getDayTotals(days, onRebuild),
        reader.getCommissions(days),
        reader.getExpenses(days),
        reader.getVoids(days),
        reader.countTransactions(),
        reader.getDayCloses(days),
        reader.getDayReopens(days),
      ])
    : [[], [], [], [], await reader.countTransactions(), [], []];
  const { period, from, to } = choice;
  const periodCommissions = days ? filterDatedEntries(commissions, period, from, to, now) : [];
  const periodExpenses = days ? filterDatedEntries(expenses, period, from, to, now) : [];
  const summary = summaryOfDays(totals);
  return {
    choice,
    counter: ALL_COUNTERS,
    days,
    totals,
    voids,
    summary,
    rows: breakdownOfTotals(totals, period),
    commissions: periodCommissions,
    expenses: periodExpenses,
    deductions: buildDeductions(periodCommissions, periodExpenses, summary),
    ledgerRows: ledger(periodCommissions),
    storedTickets,
    closes,
    reopens,
  };
}
