import { describe, expect, it } from "vitest";
import { buildDeductions, categoryTotals, ledger } from "./ledger";
import { summarise } from "../figures/periodFigures";
import { commission, expense, sale } from "../testing/reportFixtures";

describe("ledger", () => {
  it("groups names that differ only in case under the newest entry's name and phone", () => {
    const newest = commission({ person_name: "RAVI kumar", phone: "98450 11111", amount: 100 });
    const older = commission({ person_name: "Ravi Kumar", phone: "80000 22222", amount: 50.5 });
    const other = commission({ person_name: "Asha", phone: "70000 33333", amount: 20 });
    const rows = ledger([newest, other, older]);
    expect(rows.map((r) => [r.name, r.phone, r.entries, r.total])).toEqual([
      ["RAVI kumar", "98450 11111", [newest, older], 150.5],
      ["Asha", "70000 33333", [other], 20],
    ]);
  });

  it("orders by total, largest first, equal totals in order of first appearance", () => {
    const rows = ledger([
      commission({ person_name: "Bina", amount: 30 }),
      commission({ person_name: "Chetan", amount: 50 }),
      commission({ person_name: "Anil", amount: 30 }),
      commission({ person_name: "bina", amount: 20 }),
      commission({ person_name: "Devi", amount: 30 }),
    ]);
    expect(rows.map((r) => [r.name, r.total])).toEqual([
      ["Bina", 50],
      ["Chetan", 50],
      ["Anil", 30],
      ["Devi", 30],
    ]);
  });

  it("gives no rows for no commissions", () => {
    expect(ledger([])).toEqual([]);
  });
});

describe("categoryTotals", () => {
  it("counts missing and empty categories as Uncategorised, largest first, ties by first appearance", () => {
    const totals = categoryTotals([
      expense({ description: "Tea", amount: 15, category: "Food" }),
      expense({ description: "Bulb", amount: 40, category: null }),
      expense({ description: "Snacks", amount: 25, category: "Food" }),
      expense({ description: "Rope", amount: 10, category: "" }),
      expense({ description: "Diesel", amount: 50, category: "Fuel" }),
      expense({ description: "Broom", amount: 8.25, category: "Cleaning" }),
    ]);
    expect(totals).toEqual([
      { category: "Uncategorised", total: 50 },
      { category: "Fuel", total: 50 },
      { category: "Food", total: 40 },
      { category: "Cleaning", total: 8.25 },
    ]);
  });
});

describe("buildDeductions", () => {
  it("subtracts the period's commissions and expenses from its revenue", () => {
    const summary = summarise([
      sale({ transaction_date: "2026-01-10T05:00:00.000Z", total_amount: 100 }),
    ]);
    const commissions = [commission({ person_name: "Asha", amount: 70.25 })];
    const expenses = [expense({ description: "Tea", amount: 42.25 })];
    expect(buildDeductions(commissions, expenses, summary)).toEqual({
      commissions,
      expenses,
      totalCommissions: 70.25,
      totalExpenses: 42.25,
      netRevenue: -12.5,
    });
  });
});
