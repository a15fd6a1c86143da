import { describe, expect, it, vi } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import { addCommission, addExpense, addTransaction, saveSettings } from "../store";
import { freshStore } from "../testing/freshStore";
import type { CommissionInput } from "../store/types";
import { dayFigures } from "../figures";
import {
  readEarlierCommissions,
  readToday,
  readTodaysCommissions,
  readTodaysExpenses,
} from "./todayRecords";

useIndiaClock();

const at = (local: string) => new Date(`${local}+05:30`);

const paid = (person_name: string, date: string, amount = 100): CommissionInput => ({
  person_name,
  phone: "9876543210",
  amount,
  currency: "INR",
  date,
  notes: null,
});

describe("the counter reads today's records only", () => {
  it("shows an entry made before 05:30 in India in its panel and in the summary alike", async () => {
    freshStore();
    await saveSettings({ currency_symbol: "Rs", member_mode: "adult_child" });
    const yesterdayNight = at("2026-12-14T22:00:00");
    const earlyMorning = at("2026-12-15T01:00:00");
    await addCommission(paid("Asha", "2026-12-14", 999), yesterdayNight);
    await addCommission(paid("Ravi", "2026-12-15", 120), earlyMorning);
    await addExpense(
      {
        description: "Tea",
        amount: 30,
        currency: "INR",
        category: null,
        date: "2026-12-15",
        notes: null,
      },
      earlyMorning,
    );
    const sale = {
      transaction_date: "",
      member_count: 2,
      member_price: 0,
      total_amount: 150,
      currency: "INR",
      payment_method: "cash",
      notes: null,
      adult_count: 1,
      child_count: 1,
    } as const;
    await addTransaction(
      { ...sale, transaction_date: yesterdayNight.toISOString() },
      yesterdayNight,
    );
    await addTransaction({ ...sale, transaction_date: earlyMorning.toISOString() }, earlyMorning);

    const now = at("2026-12-15T01:05:00");
    expect((await readTodaysCommissions(now)).map((c) => c.person_name)).toEqual(["Ravi"]);
    expect((await readTodaysExpenses(now)).map((e) => e.description)).toEqual(["Tea"]);
    expect((await readEarlierCommissions(now)).map((c) => c.person_name)).toEqual(["Asha"]);

    const today = await readToday(now);
    expect(today.settings.currency_symbol).toBe("Rs");
    expect(today.transactions.map((t) => t.ticket_number)).toEqual(["20261215-ZUVO-001"]);
    const figures = dayFigures(today, now);
    expect(figures.summary).toMatchObject({ total_transactions: 1, total_adults: 1 });
    expect(figures.deductions).toMatchObject({
      totalCommissions: 120,
      totalExpenses: 30,
      netRevenue: 0,
    });
  });

  it("counts a list the store cannot read as empty", async () => {
    const { rows } = freshStore();
    await addCommission(paid("Ravi", "2026-12-15"), at("2026-12-15T09:00:00"));
    rows.query = () => Promise.reject(new Error("disk I/O error: /data/morvane-records.db"));
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    expect(await readTodaysCommissions(at("2026-12-15T10:00:00"))).toEqual([]);
    expect(warn).toHaveBeenCalledWith(
      "[counter] could not read today's commissions; showing none",
      expect.any(Error),
    );
    warn.mockRestore();
  });
});
