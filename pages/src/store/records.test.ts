import { beforeEach, describe, expect, it, vi } from "vitest";
import {
  addCommission,
  addExpense,
  addTransaction,
  clearTransactions,
  clearTransactionsAndSerials,
  defaultSettings,
  deleteCommission,
  deleteExpense,
  deleteTransaction,
  getCommissions,
  getExpenses,
  getSettings,
  getTransactions,
  saveSettings,
} from "./records";
import { nextTicketNumber } from "./serial";
import { freshStore, type FreshStore } from "./testing/fresh-store";
import type { TransactionInput } from "./types";
import { subscribeToChanges, writeValue } from "./values";

const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

function ticket(number: string, extra: Partial<TransactionInput> = {}): TransactionInput {
  return {
    ticket_number: number,
    transaction_date: "2025-03-14T10:00:00.000Z",
    member_count: 3,
    member_price: 100,
    total_amount: 300,
    currency: "INR",
    payment_method: "cash",
    notes: null,
    ...extra,
  };
}

let store: FreshStore;
beforeEach(() => {
  store = freshStore();
});

describe("settings", () => {
  it("are the defaults when nothing is stored", () => {
    expect(getSettings()).toEqual(defaultSettings);
    expect(Object.keys(defaultSettings)).toHaveLength(27);
  });

  it.each([
    [
      "an older record lacking fields",
      '{"member_price":80}',
      { ...defaultSettings, member_price: 80 },
    ],
    ["a record that is not an object", "[1,2]", defaultSettings],
    ["an unparsable record", "{not json", defaultSettings],
  ])("read %s with the defaults filled in", (_name, stored, expected) => {
    writeValue("zq_ticket_settings", stored);
    expect(getSettings()).toEqual(expected);
  });

  it("save whole with a new updated_at, keeping created_at", () => {
    vi.useFakeTimers({ now: new Date("2025-03-14T10:00:00.000Z") });
    const first = saveSettings({ currency: "USD", currency_symbol: "$", updated_at: "ignored" });
    vi.setSystemTime(new Date("2025-03-15T10:00:00.000Z"));
    const second = saveSettings({});
    vi.useRealTimers();
    expect(first.updated_at).toBe("2025-03-14T10:00:00.000Z");
    expect(second).toEqual({ ...first, updated_at: "2025-03-15T10:00:00.000Z" });
    expect(second.created_at).toBe(defaultSettings.created_at);
    expect(getSettings()).toEqual(second);
  });
});

describe("transactions", () => {
  it("are stored newest first with id, total_persons and created_at after the given fields", () => {
    const now = new Date("2025-03-14T10:00:05.123Z");
    const first = addTransaction(ticket("20250314-ZUVO-001"), now);
    const second = addTransaction(
      ticket("20250314-ZUVO-002", {
        member_count: 5,
        member_price: 0,
        adult_count: 3,
        adult_price: 100,
        child_count: 2,
        child_price: 50,
      }),
      now,
    );
    expect(second.id).toMatch(UUID_V4);
    expect(second.id).not.toBe(first.id);
    expect(Object.keys(second).slice(-3)).toEqual(["id", "total_persons", "created_at"]);
    expect(second).toMatchObject({
      total_persons: 5,
      adult_count: 3,
      created_at: now.toISOString(),
    });
    expect(getTransactions().map((t) => t.ticket_number)).toEqual([
      "20250314-ZUVO-002",
      "20250314-ZUVO-001",
    ]);
  });

  it.each([
    ["an id in the list", true],
    ["an id that is not there", false],
  ])("deleting %s writes the list and announces it", (_name, present) => {
    const kept = addTransaction(ticket("A"));
    const gone = addTransaction(ticket("B"));
    const listener = vi.fn();
    const stop = subscribeToChanges(listener);
    deleteTransaction(present ? gone.id : "not-an-id");
    stop();
    expect(listener).toHaveBeenCalledOnce();
    expect(getTransactions()).toEqual(present ? [kept] : [gone, kept]);
  });

  it("clearTransactions keeps the daily counters; clearTransactionsAndSerials removes them", () => {
    const day = new Date(2025, 2, 14, 10);
    nextTicketNumber(day);
    addTransaction(ticket("x"));
    clearTransactions();
    expect(getTransactions()).toEqual([]);
    expect(store.local.getItem("zq_ticket_transactions")).toBeNull();
    expect(nextTicketNumber(day)).toBe("20250314-ZUVO-002");
    addTransaction(ticket("y"));
    store.local.setItem("zq_commissions", "[]");
    clearTransactionsAndSerials();
    expect(getTransactions()).toEqual([]);
    expect(store.local.getItem("zq_commissions")).toBe("[]");
    expect(nextTicketNumber(day)).toBe("20250314-ZUVO-001");
  });
});

describe("commissions and expenses", () => {
  it("keep the local date the screen passes, newest first, and delete by id", () => {
    const a = addCommission({
      person_name: "Ravi",
      phone: "9876543210",
      amount: 50,
      currency: "INR",
      date: "2025-03-14",
      notes: null,
    });
    const b = addCommission({ ...a, person_name: "Asha" });
    expect(getCommissions().map((c) => c.person_name)).toEqual(["Asha", "Ravi"]);
    expect(Object.keys(b).slice(-2)).toEqual(["id", "created_at"]);
    deleteCommission(a.id);
    expect(getCommissions()).toEqual([b]);

    const e = addExpense({
      description: "Tea",
      amount: 20,
      currency: "INR",
      category: null,
      date: "2025-03-14",
      notes: null,
    });
    expect(getExpenses()).toEqual([e]);
    expect(e.date).toBe("2025-03-14");
    deleteExpense(e.id);
    expect(getExpenses()).toEqual([]);
  });

  it.each([
    ["a list that is not an array", '{"a":1}'],
    ["an unparsable list", "[oops"],
  ])("read %s as empty", (_name, stored) => {
    writeValue("zq_expenses", stored);
    expect(getExpenses()).toEqual([]);
  });
});
