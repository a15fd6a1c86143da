// The cash drawer at the close: what the counted notes and coins come to, what the day's
// cash says should be there, and the difference. Money is worked in whole paise, so a day
// of many 0.10 amounts never drifts off by a float's rounding.

import type { DayRecords } from "./dayFigures";
import { isCashPayment } from "./dayTotal";
import { filterDatedEntries, filterTransactions } from "../reports/period";

export type PieceKind = "note" | "coin";

export interface DrawerPiece {
  /** The count's key in a CashCount: "note500", "coin20"… */
  key: string;
  kind: PieceKind;
  /** Face value in rupees. */
  value: number;
}

/** Every denomination a drawer holds, as the cash count lists them. */
export const DRAWER_PIECES: readonly DrawerPiece[] = [
  ...[500, 200, 100, 50, 20, 10].map((value) => ({
    key: `note${value}`,
    kind: "note" as const,
    value,
  })),
  ...[20, 10, 5, 2, 1].map((value) => ({ key: `coin${value}`, kind: "coin" as const, value })),
];

/** How many of each piece lie in the drawer, by the piece's key; a missing key counts 0. */
export type CashCount = Readonly<Record<string, number>>;

/** Whole paise of an amount in rupees; the rounding takes off a float's last digit only. */
export function toPaise(rupees: number): number {
  return Number.isFinite(rupees) ? Math.round(rupees * 100) : 0;
}

function toRupees(paise: number): number {
  return paise / 100;
}

/** A piece count as typed: a whole number of at least 0, or null when it is not one. */
export function pieceCount(text: string): number | null {
  const trimmed = text.trim();
  if (trimmed === "") return 0;
  if (!/^\d{1,6}$/.test(trimmed)) return null;
  return Number(trimmed);
}

/** What the counted notes and coins come to, in rupees. */
export function countedCash(count: CashCount): number {
  let paise = 0;
  for (const piece of DRAWER_PIECES) {
    const n = count[piece.key] ?? 0;
    if (Number.isInteger(n) && n > 0) paise += n * piece.value * 100;
  }
  return toRupees(paise);
}

/** The day's money that went through the drawer, in rupees. */
export interface DrawerMoney {
  /** The float the drawer held when the day opened. */
  openingFloat: number;
  /** Every cash ticket sold today, the voided ones included. */
  cashTickets: number;
  /** Cash tickets voided today: their money went back to the party. */
  voidedCash: number;
  /** Commissions and expenses marked as paid from the drawer. */
  commissionsPaid: number;
  expensesPaid: number;
}

export interface DrawerFigures {
  counted: number;
  expected: number;
  /** Counted less expected: below 0 when cash is missing. */
  difference: number;
}

/** Expected = float + cash tickets − voided cash − commissions and expenses from the drawer. */
export function drawerFigures(money: DrawerMoney, count: CashCount): DrawerFigures {
  const expected =
    toPaise(money.openingFloat) +
    toPaise(money.cashTickets) -
    toPaise(money.voidedCash) -
    toPaise(money.commissionsPaid) -
    toPaise(money.expensesPaid);
  const counted = toPaise(countedCash(count));
  return {
    counted: toRupees(counted),
    expected: toRupees(expected),
    difference: toRupees(counted - expected),
  };
}

/** An entry recorded before the drawer was asked about was paid from it, as all were then. */
export function paidFromDrawer(entry: { from_drawer?: boolean }): boolean {
  return entry.from_drawer !== false;
}

function sumPaise(amounts: readonly unknown[]): number {
  let paise = 0;
  for (const amount of amounts) if (typeof amount === "number") paise += toPaise(amount);
  return paise;
}

/**
 * The drawer's money of the local day of `now` from the day's records: the same tickets,
 * commissions and expenses the day summary counts.
 */
export function drawerMoney(
  records: DayRecords,
  openingFloat: number,
  now: Date = new Date(),
): DrawerMoney {
  const sold = filterTransactions(records.transactions, "today", "", "", now).filter(isCashPayment);
  const voided = new Set(records.voids.map((v) => v.ticket_id));
  const fromDrawer = <T extends { date: string; amount: number; from_drawer?: boolean }>(
    list: readonly T[],
  ) =>
    toRupees(
      sumPaise(
        filterDatedEntries(list, "today", "", "", now)
          .filter(paidFromDrawer)
          .map((e) => e.amount),
      ),
    );
  return {
    openingFloat,
    cashTickets: toRupees(sumPaise(sold.map((t) => t.total_amount))),
    voidedCash: toRupees(sumPaise(sold.filter((t) => voided.has(t.id)).map((t) => t.total_amount))),
    commissionsPaid: fromDrawer(records.commissions),
    expensesPaid: fromDrawer(records.expenses),
  };
}
