// Commissions and expenses: one row each, on the day of their `date` field.

import { readRecordList, sealedPut, writeBatch } from "./recordIo";
import type { DayRange } from "./rows";
import { entryDayOf, newRecordId } from "./recordPlaces";
import type { Commission, CommissionInput, Expense, ExpenseInput } from "./types";

async function addEntry<T extends { date: string }>(
  kind: "commission" | "expense",
  input: T,
  now: Date,
): Promise<T & { id: string; created_at: string }> {
  const record = { ...input, id: newRecordId(), created_at: now.toISOString() };
  await writeBatch(kind, [
    await sealedPut(kind, record.id, JSON.stringify(record), {
      day: entryDayOf(record),
      created: record.created_at,
    }),
  ]);
  return record;
}

export function getCommissions(range?: DayRange): Promise<Commission[]> {
  return readRecordList<Commission>("commission", range);
}

/** Stores a commission as given; its date is the one the screen passes. */
export function addCommission(input: CommissionInput, now: Date = new Date()): Promise<Commission> {
  return addEntry("commission", input, now);
}

export function deleteCommission(id: string): Promise<void> {
  return writeBatch("commission", [{ op: "delete", kind: "commission", id }]);
}

export function getExpenses(range?: DayRange): Promise<Expense[]> {
  return readRecordList<Expense>("expense", range);
}

/** Stores an expense as given; its date is the one the screen passes. */
export function addExpense(input: ExpenseInput, now: Date = new Date()): Promise<Expense> {
  return addEntry("expense", input, now);
}

export function deleteExpense(id: string): Promise<void> {
  return writeBatch("expense", [{ op: "delete", kind: "expense", id }]);
}
