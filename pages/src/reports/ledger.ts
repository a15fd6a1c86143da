// The per-person commission ledger, the expense categories and a period's deductions.

import type { Commission, Expense } from "../store/types";
import type { SalesSummary } from "../figures/periodFigures";

export interface PersonLedgerRow {
  name: string;
  phone: string;
  /** The person's entries in list order (newest first). */
  entries: Commission[];
  total: number;
}

export interface CategoryTotal {
  category: string;
  total: number;
}

export interface Deductions {
  commissions: Commission[];
  expenses: Expense[];
  totalCommissions: number;
  totalExpenses: number;
  netRevenue: number;
}

/** The category an expense counts under in the category totals. */
export const UNCATEGORISED = "Uncategorised";

export function sumAmounts(entries: readonly { amount: number }[]): number {
  return entries.reduce((sum, e) => sum + e.amount, 0);
}

/** Sorts largest total first; Array.prototype.sort is stable, so ties keep their order. */
function byTotalDescending<T extends { total: number }>(rows: T[]): T[] {
  return rows.sort((a, b) => b.total - a.total);
}

/**
 * One row per person, names compared without regard to letter case. The name and
 * phone are those of the person's first entry in list order, the newest one.
 */
export function ledger(commissions: readonly Commission[]): PersonLedgerRow[] {
  const rows = new Map<string, PersonLedgerRow>();
  for (const c of commissions) {
    const key = c.person_name.toLowerCase();
    let row = rows.get(key);
    if (!row) {
      row = { name: c.person_name, phone: c.phone, entries: [], total: 0 };
      rows.set(key, row);
    }
    row.entries.push(c);
    row.total += c.amount;
  }
  return byTotalDescending([...rows.values()]);
}

/** Totals per category, largest first; an expense without a category counts as "Uncategorised". */
export function categoryTotals(expenses: readonly Expense[]): CategoryTotal[] {
  const totals = new Map<string, CategoryTotal>();
  for (const e of expenses) {
    const category = e.category || UNCATEGORISED;
    let row = totals.get(category);
    if (!row) {
      row = { category, total: 0 };
      totals.set(category, row);
    }
    row.total += e.amount;
  }
  return byTotalDescending([...totals.values()]);
}

/** The deductions of a period from its commissions, expenses and sales summary. */
export function buildDeductions(
  commissions: readonly Commission[],
  expenses: readonly Expense[],
  summary: SalesSummary,
): Deductions {
  const totalCommissions = sumAmounts(commissions);
  const totalExpenses = sumAmounts(expenses);
  return {
    commissions: [...commissions],
    expenses: [...expenses],
    totalCommissions,
    totalExpenses,
    netRevenue: summary.total_revenue - totalCommissions - totalExpenses,
  };
}
