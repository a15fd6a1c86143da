import { describe, expect, it } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import { countedCash, drawerFigures, drawerMoney, pieceCount, type CashCount } from "./drawer";
import { sale } from "../testing/reportFixtures";
import type { Commission, Expense, Transaction } from "../store/types";

useIndiaClock();

const NOW = new Date("2026-03-14T12:00:00.000Z"); // 17:30 in India

function commission(amount: number, from_drawer?: boolean, date = "2026-03-14"): Commission {
  return {
    id: `c${amount}`,
    person_name: "Ravi",
    phone: "9876543210",
    amount,
    currency: "INR",
    date,
    notes: null,
    created_at: NOW.toISOString(),
    ...(from_drawer === undefined ? {} : { from_drawer }),
  };
}

function expense(amount: number, from_drawer?: boolean): Expense {
  return {
    id: `e${amount}`,
    description: "Tea",
    amount,
    currency: "INR",
    category: null,
    date: "2026-03-14",
    notes: null,
    created_at: NOW.toISOString(),
    ...(from_drawer === undefined ? {} : { from_drawer }),
  };
}

const cash = (id: string, total_amount: number, at = "2026-03-14T06:00:00.000Z") =>
  sale({ id, transaction_date: at, total_amount, payment_method: "cash" });
const upi = (id: string, total_amount: number) =>
  sale({ id, transaction_date: "2026-03-14T07:00:00.000Z", total_amount, payment_method: "upi" });

interface DrawerCase {
  name: string;
  transactions: Transaction[];
  voids: { ticket_id: string }[];
  commissions: Commission[];
  expenses: Expense[];
  float: number;
  count: CashCount;
  want: { expected: number; counted: number; difference: number };
}

describe("the drawer at the close", () => {
  it.each<DrawerCase>([
    {
      name: "no cash sales: only the float is expected",
      transactions: [upi("u1", 300)],
      voids: [],
      commissions: [],
      expenses: [],
      float: 1000,
      count: { note500: 2 },
      want: { expected: 1000, counted: 1000, difference: 0 },
    },
    {
      name: "a voided cash ticket is taken out, a voided UPI ticket changes nothing",
      transactions: [cash("a", 200), cash("b", 150), upi("u", 100)],
      voids: [{ ticket_id: "b" }, { ticket_id: "u" }],
      commissions: [],
      expenses: [],
      float: 500,
      count: { note500: 1, note200: 1 },
      want: { expected: 700, counted: 700, difference: 0 },
    },
    {
      name: "cash missing gives a negative difference",
      transactions: [cash("a", 400)],
      voids: [],
      commissions: [commission(50)],
      expenses: [expense(30)],
      float: 100,
      count: { note100: 4, coin10: 1 },
      // 100 + 400 − 50 − 30 = 420; counted 410.
      want: { expected: 420, counted: 410, difference: -10 },
    },
    {
      name: "entries not paid from the drawer, and those of another day, stay out",
      transactions: [cash("a", 100)],
      voids: [],
      commissions: [commission(40, false), commission(25, undefined, "2026-03-13")],
      expenses: [expense(60, false), expense(10, true)],
      float: 0,
      count: { note50: 1, note20: 2 },
      want: { expected: 90, counted: 90, difference: 0 },
    },
    {
      name: "paise add up exactly, with no float drift",
      transactions: Array.from({ length: 10 }, (_, i) => cash(`p${i}`, 0.1)),
      voids: [],
      commissions: [commission(0.3)],
      expenses: [],
      float: 0.2,
      count: { coin1: 1 },
      // 0.20 + 10 × 0.10 − 0.30 = 0.90; counted 1.00.
      want: { expected: 0.9, counted: 1, difference: 0.1 },
    },
    {
      name: "a sale before local midnight belongs to the day before",
      transactions: [cash("a", 100), cash("y", 999, "2026-03-13T18:00:00.000Z")],
      voids: [],
      commissions: [],
      expenses: [],
      float: 0,
      count: {},
      want: { expected: 100, counted: 0, difference: -100 },
    },
  ])("$name", ({ transactions, voids, commissions, expenses, float, count, want }) => {
    const money = drawerMoney(
      { transactions, voids, reprints: [], commissions, expenses },
      float,
      NOW,
    );
    expect(drawerFigures(money, count)).toEqual(want);
  });
});

describe("counting the pieces", () => {
  it("adds every note and coin at its face value", () => {
    const all: CashCount = {
      note500: 1,
      note200: 1,
      note100: 1,
      note50: 1,
      note20: 1,
      note10: 1,
      coin20: 1,
      coin10: 1,
      coin5: 1,
      coin2: 1,
      coin1: 1,
    };
    expect(countedCash(all)).toBe(918);
  });

  it.each([
    ["", 0],
    [" 12 ", 12],
    ["-1", null],
    ["1.5", null],
    ["1e3", null],
    ["abc", null],
    ["9999999", null],
  ])("reads %j as %j", (text, want) => {
    expect(pieceCount(text)).toBe(want);
  });
});
