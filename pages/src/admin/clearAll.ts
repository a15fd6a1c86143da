// "Clear All" of the Reports tab: every ticket of every period goes, so a backup is
// made first and nothing is cleared when it fails. The confirmation says what goes.

import {
  backupNow,
  clearTransactions,
  deleteTransaction,
  transactionSpan,
  type TicketSpan,
} from "../store";
import { errorText } from "../frame/errorText";

export interface ClearAllLedger {
  backupNow(): Promise<string | null>;
  clearTransactions(): Promise<void>;
  deleteTransaction(id: string): Promise<void>;
  transactionSpan(): Promise<TicketSpan | null>;
}

export const storeClearAllLedger: ClearAllLedger = {
  backupNow: () => backupNow(),
  clearTransactions,
  deleteTransaction,
  transactionSpan,
};

export type ClearAllOutcome = { ok: true } | { ok: false; reason: string };

function dayText(day: string): string {
  const [y, m, d] = day.split("-");
  return `${d}/${m}/${y}`;
}

/** What the confirmation names: "12 transactions, of 03/01/2026 to 15/12/2026". */
export function clearAllScope(span: TicketSpan | null): string {
  if (span === null) return "No transactions are stored.";
  const what = span.count === 1 ? "1 transaction" : `${span.count} transactions`;
  const days =
    span.firstDay === span.lastDay
      ? `of ${dayText(span.firstDay)}`
      : `of ${dayText(span.firstDay)} to ${dayText(span.lastDay)}`;
  return `${what} ${days}, every period, will be deleted. A backup is made first.`;
}

/** Backs up, then clears every ticket; a failed backup clears nothing. */
export async function clearAllTransactions(ledger: ClearAllLedger): Promise<ClearAllOutcome> {
  try {
    await ledger.backupNow();
  } catch (error) {
    return {
      ok: false,
      reason: `Nothing was deleted: the backup made before clearing failed (${errorText(error)}).`,
    };
  }
  try {
    await ledger.clearTransactions();
  } catch (error) {
    return { ok: false, reason: `The transactions were not deleted: ${errorText(error)}` };
  }
  return { ok: true };
}

/**
 * The admin's delete of one ticket: it erases a sale from the books (a void keeps it), so
 * a backup is made first, as before Clear All, and a failed backup deletes nothing.
 */
export async function deleteOneTransaction(
  ledger: ClearAllLedger,
  id: string,
  number: string,
): Promise<ClearAllOutcome> {
  try {
    await ledger.backupNow();
  } catch (error) {
    return {
      ok: false,
      reason: `Ticket ${number} was not deleted: the backup made before deleting failed (${errorText(error)}).`,
    };
  }
  try {
    await ledger.deleteTransaction(id);
  } catch (error) {
    return { ok: false, reason: `Ticket ${number} was not deleted: ${errorText(error)}` };
  }
  return { ok: true };
}
