// Tickets and the daily serial. A ticket and the day's counter are written in one
// batch, so a ticket is never stored without its number being used up, and a
// failed write uses up nothing.

import { localDateString } from "./calendar";
import { queuedWrite, readRecordList, sealedPut, writeBatch } from "./recordIo";
import { newRecordId } from "./recordPlaces";
import { RowConflict, type DayRange } from "./rows";
import type { Transaction, TransactionInput } from "./types";
import { decryptEnvelope } from "./values";

/** What the counter hands in: the ticket without its number, which the store draws. */
export type NewTransaction = Omit<TransactionInput, "ticket_number">;

/** Tries before a serial that keeps changing under another window gives up. */
export const SERIAL_ATTEMPTS = 5;

/** The serial row's id for a YYYY-MM-DD day: YYYYMMDD. */
export function serialIdOf(day: string): string {
  return day.replaceAll("-", "");
}

/** YYYYMMDD-ZUVO-NNN, at least three digits, no upper limit. */
export function ticketNumber(serialId: string, count: number): string {
  return `${serialId}-ZUVO-${String(count).padStart(3, "0")}`;
}

/** The count a serial's plain text holds; 0 for absent or unreadable. */
export function serialCount(plain: string | null): number {
  const taken = Number.parseInt(plain ?? "0", 10);
  return Number.isFinite(taken) && taken > 0 ? taken : 0;
}

function isConflict(error: unknown): boolean {
  return error instanceof RowConflict || (error instanceof Error && error.name === "RowConflict");
}

/**
 * Draws the next number of the local day and stores the ticket with it: the
 * input's fields, then id, total_persons and created_at.
 */
export function addTransaction(
  input: NewTransaction,
  now: Date = new Date(),
): Promise<Transaction> {
  // A number passed in by mistake is not the store's to keep.
  const fields: Partial<TransactionInput> = { ...input };
  delete fields.ticket_number;
  const day = localDateString(now);
  const serialId = serialIdOf(day);
  return queuedWrite("transaction", async (rows) => {
    for (let attempt = 1; ; attempt++) {
      const serialBody = await rows.read("serial", serialId);
      const count = serialCount(serialBody === null ? null : decryptEnvelope(serialBody)) + 1;
      const record = {
        ticket_number: ticketNumber(serialId, count),
        ...fields,
        id: newRecordId(),
        total_persons: input.member_count,
        created_at: now.toISOString(),
      } as Transaction;
      try {
        await rows.write([
          sealedPut("serial", serialId, String(count), { day, expect: serialBody }),
          sealedPut("transaction", record.id, JSON.stringify(record), {
            day,
            created: record.created_at,
          }),
        ]);
        return record;
      } catch (error) {
        if (!isConflict(error)) throw error;
        if (attempt >= SERIAL_ATTEMPTS) {
          throw new Error(
            `Ticket number of ${day} not drawn: another window took numbers at the same moment ${SERIAL_ATTEMPTS} times. Press Print again.`,
          );
        }
      }
    }
  });
}

/** The tickets of the days in the range (all when left out), newest first. */
export function getTransactions(range?: DayRange): Promise<Transaction[]> {
  return readRecordList<Transaction>("transaction", range);
}

/** Removes the ticket; an id that is not stored still counts as a change. */
export function deleteTransaction(id: string): Promise<void> {
  return writeBatch("transaction", [{ op: "delete", kind: "transaction", id }]);
}

/** Removes every ticket; the daily counters stay, so numbering continues. */
export function clearTransactions(): Promise<void> {
  return writeBatch("transaction", [{ op: "clear", kind: "transaction" }]);
}

/** Removes every ticket and every daily counter; each day's numbering starts at 001 again. */
export function clearTransactionsAndSerials(): Promise<void> {
  return writeBatch(undefined, [
    { op: "clear", kind: "transaction" },
    { op: "clear", kind: "serial" },
  ]);
}
