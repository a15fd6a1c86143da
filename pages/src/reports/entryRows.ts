// The entry tables that the sales workbook shares with the ledger and expenses workbooks.

import type { Commission, Expense } from "../store/types";
import { roundMoney } from "./text";
import type { SheetRow } from "./workbook";

/** Title row and one row per commission, amounts rounded. */
export function commissionEntryRows(commissions: readonly Commission[], sym: string): SheetRow[] {
  return [
    ["Person", "Phone", "Date", "Notes", `Amount (${sym})`],
    ...commissions.map((c) => [
      c.person_name,
      c.phone,
      c.date,
      c.notes ?? "",
      roundMoney(c.amount),
    ]),
  ];
}

/** Title row and one row per expense, amounts rounded. */
export function expenseEntryRows(expenses: readonly Expense[], sym: string): SheetRow[] {
  return [
    ["Description", "Category", "Date", "Notes", `Amount (${sym})`],
    ...expenses.map((e) => [
      e.description,
      e.category ?? "",
      e.date,
      e.notes ?? "",
      roundMoney(e.amount),
    ]),
  ];
}
