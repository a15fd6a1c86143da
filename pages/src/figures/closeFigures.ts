// What a close keeps of its day: the figures the Z report prints, taken once at the
// moment of the close, so a reprint of the report or a later report shows the day as it
// was counted, whatever is voided or entered after.

import type { CloseFigures, MemberMode } from "../store/types";
import { dayFigures, type DayRecords } from "./dayFigures";
import { drawerMoney, toPaise, type DrawerMoney } from "./drawer";
import { filterTransactions } from "../reports/period";

const rupees = (paise: number) => paise / 100;

function sumOf(amounts: readonly number[]): number {
  return rupees(amounts.reduce((sum, amount) => sum + toPaise(amount), 0));
}

/** The day's figures of the local day of `now` in the counting mode in force. */
export function closeFigures(
  records: DayRecords,
  mode: MemberMode,
  now: Date = new Date(),
): CloseFigures {
  const day = dayFigures(records, now);
  const money = drawerMoney(records, 0, now);
  const { summary, deductions } = day;
  const voidedIds = new Set(records.voids.map((v) => v.ticket_id));
  const voidedAmounts = filterTransactions(records.transactions, "today", "", "", now)
    .filter((t) => voidedIds.has(t.id))
    .map((t) => (typeof t.total_amount === "number" ? t.total_amount : 0));
  return {
    member_mode: mode,
    tickets: summary.total_transactions,
    persons: day.transactions.reduce(
      (n, t) => n + (typeof t.total_persons === "number" ? t.total_persons : t.member_count),
      0,
    ),
    members: summary.total_members,
    adults: summary.total_adults,
    children: summary.total_children,
    males: summary.total_males,
    females: summary.total_females,
    cash_tickets: summary.cash_count,
    cash_revenue: summary.cash_revenue,
    upi_tickets: summary.upi_count,
    upi_revenue: summary.upi_revenue,
    voided_tickets: day.voided,
    cash_sold: money.cashTickets,
    voided_cash: money.voidedCash,
    voided_amount: sumOf(voidedAmounts),
    reprints: day.reprints,
    commissions: deductions.totalCommissions,
    expenses: deductions.totalExpenses,
    commissions_from_drawer: money.commissionsPaid,
    expenses_from_drawer: money.expensesPaid,
  };
}

/** The drawer's money a close's figures hold, with the day's opening float. */
export function drawerMoneyOf(figures: CloseFigures, openingFloat: number): DrawerMoney {
  return {
    openingFloat,
    cashTickets: figures.cash_sold,
    voidedCash: figures.voided_cash,
    commissionsPaid: figures.commissions_from_drawer,
    expensesPaid: figures.expenses_from_drawer,
  };
}
