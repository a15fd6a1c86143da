import { beforeEach, describe, expect, it } from "vitest";
import {
  addCommission,
  addExpense,
  deleteCommission,
  deleteExpense,
  getCommissions,
  getExpenses,
} from "./entries";
import { sealedPut } from "./recordIo";
import { freshStore, type FreshStore } from "../testing/freshStore";
import type { CommissionInput, ExpenseInput } from "./types";

function commission(person_name: string, date: string): CommissionInput {
  return { person_name, phone: "9876543210", amount: 50, currency: "INR", date, notes: null };
}

function expense(description: string, date: string): ExpenseInput {
  return { description, amount: 20, currency: "INR", category: null, date, notes: null };
}

let store: FreshStore;
beforeEach(() => {
  store = freshStore();
});

describe("commissions and expenses", () => {
  it("keep the date the screen passes, newest first, with id and created_at last; delete by id", async () => {
    const a = await addCommission(commission("Ravi", "2025-03-14"));
    const b = await addCommission(commission("Asha", "2025-03-14"));
    expect((await getCommissions()).map((c) => c.person_name)).toEqual(["Asha", "Ravi"]);
    expect(Object.keys(b).slice(-2)).toEqual(["id", "created_at"]);
    await deleteCommission(a.id);
    expect(await getCommissions()).toEqual([b]);

    const e = await addExpense(expense("Tea", "2025-03-14"));
    expect(await getExpenses()).toEqual([e]);
    await deleteExpense(e.id);
    expect(await getExpenses()).toEqual([]);
  });

  it("are read by the days of their date field", async () => {
    // Stored in another order than their dates: the day decides, then the order of storing.
    const march15 = await addExpense(expense("Lamp", "2025-03-15"));
    const march13 = await addExpense(expense("Tea", "2025-03-13"));
    const march14 = await addExpense(expense("Rope", "2025-03-14"));
    expect(await getExpenses()).toEqual([march15, march14, march13]);
    expect(await getExpenses({ fromDay: "2025-03-14", toDay: "2025-03-14" })).toEqual([march14]);
    expect(await getExpenses({ fromDay: "2025-03-14" })).toEqual([march15, march14]);
    expect(await getExpenses({ toDay: "2025-03-13" })).toEqual([march13]);
    expect(await getCommissions({ fromDay: "2025-03-13" })).toEqual([]);
  });

  it("with a date that is not a day are stored on the local day of storing", async () => {
    const odd = await addCommission(
      commission("Ravi", "14/03/2025"),
      new Date(2025, 2, 14, 2, 0, 0),
    );
    expect(await getCommissions({ fromDay: "2025-03-14", toDay: "2025-03-14" })).toEqual([odd]);
  });

  it("read a stored row that is not a record as nothing", async () => {
    await store.rows.write([await sealedPut("expense", "x", "[oops", { day: "2025-03-14" })]);
    expect(await getExpenses()).toEqual([]);
  });
});
