// A ticket as a row of the sales report's "All Transactions" table.

import { countingMode } from "../store/countingModes";
import type { CategoryFields, MemberMode, Transaction } from "../store/types";
import { formatDateTime, formatMoney, paymentText } from "./text";

/** A ticket's counts in the mode's order, a missing count as 0: "2+1", "1/2/0". */
function countCell(t: Transaction, mode: MemberMode): string {
  const { categories, countColumn } = countingMode(mode);
  const fields = t as CategoryFields & Pick<Transaction, "member_count">;
  return categories.map((c) => fields[c.countField] ?? 0).join(countColumn.joiner);
}

/**
 * A ticket's cells: number, local date and time, counts, payment, amount. The host writes its
 * own documents' tickets the same way; both are checked against testing/ticket-row-vectors.json.
 */
export function ticketCells(t: Transaction, mode: MemberMode, symbol: string): string[] {
  return [
    t.ticket_number,
    formatDateTime(t.transaction_date),
    countCell(t, mode),
    paymentText(t),
    formatMoney(t.total_amount, symbol),
  ];
}
