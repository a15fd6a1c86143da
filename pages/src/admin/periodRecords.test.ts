import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { addCommission, addExpense, addTransaction, type NewTransaction } from "../store";
import { freshStore } from "../testing/freshStore";
import { recordRows } from "../store/rowStore";
import { readPeriodRecords, type PeriodChoice } from "./periodRecords";

const originalTz = process.env.TZ;
beforeEach(() => {
  process.env.TZ = "Asia/Kolkata";
  freshStore();
});
afterEach(() => {
  process.env.TZ = originalTz;
});

// "Now" is Wednesday 18 March 2026, 15:00 local time.
const NOW = new Date("2026-03-18T15:00:00+05:30");

function ticket(localMoment: string, adult: number, child: number, method?: "cash" | "upi") {
  const at = new Date(`${localMoment}+05:30`);
  const input: NewTransaction = {
    transaction_date: at.toISOString(),
    member_count: adult + child,
    member_price: 0,
    total_amount: adult * 100 + child * 50,
    currency: "INR",
    notes: null,
    adult_count: adult,
    child_count: child,
    ...(method ? { payment_method: method } : {}),
  };
  return addTransaction(input, at);
}

async function venueYear() {
  await ticket("2025-12-31T23:30:00", 9, 9, "upi"); // last year
  await ticket("2026-01-05T10:00:00", 1, 0, "cash");
  await ticket("2026-03-01T10:00:00", 2, 1, "upi");
  await ticket("2026-03-11T09:00:00", 1, 1); // seven days ago: outside the week
  await ticket("2026-03-12T09:00:00", 3, 0, "upi"); // six days ago: inside
  await ticket("2026-03-18T00:10:00", 1, 2, "cash");
  await ticket("2026-03-18T14:59:00", 2, 0, "upi");
  const entry = { phone: "98", notes: null, currency: "INR" };
  await addCommission({ person_name: "Ravi", amount: 40, date: "2026-03-18", ...entry });
  await addCommission({ person_name: "ravi", amount: 10, date: "2026-03-12", ...entry });
  await addCommission({ person_name: "Anu", amount: 5, date: "2026-01-05", ...entry });
  const expense = { currency: "INR", category: null, notes: null };
  await addExpense({ description: "Ice", amount: 700, date: "2026-03-18", ...expense });
}

const choice = (period: PeriodChoice["period"], from = "", to = ""): PeriodChoice => ({
  period,
  from,
  to,
});

describe("what the Reports tab shows of a period", () => {
  it.each([
    // choice, tickets, members, revenue, cash count, UPI count, breakdown labels, net revenue
    [choice("today"), 2, 5, 400, 1, 1, ["Wed, 18 Mar"], -340],
    [choice("week"), 3, 8, 700, 1, 2, ["Thu, 12 Mar", "Wed, 18 Mar"], -50],
    [
      choice("month"),
      5,
      13,
      1100,
      2,
      3,
      ["Sun, 01 Mar", "Wed, 11 Mar", "Thu, 12 Mar", "Wed, 18 Mar"],
      350,
    ],
    [choice("year"), 6, 14, 1200, 3, 3, ["Jan 2026", "Mar 2026"], 445],
    [choice("custom"), 2, 5, 400, 1, 1, ["Wed, 18 Mar"], -340],
    [
      choice("custom", "2025-12-31", "2026-01-05"),
      2,
      19,
      1450,
      1,
      1,
      ["Wed, 31 Dec", "Mon, 05 Jan"],
      1445,
    ],
    [choice("custom", "2026-03-12"), 3, 8, 700, 1, 2, ["Thu, 12 Mar", "Wed, 18 Mar"], -50],
    [choice("custom", "", "2026-03-17"), 0, 0, 0, 0, 0, [], 0],
    [choice("custom", "2026-03-18", "2026-03-01"), 0, 0, 0, 0, 0, [], 0],
    [choice("custom", "not a date"), 0, 0, 0, 0, 0, [], 0],
  ])("%o", async (picked, tickets, members, revenue, cash, upi, labels, net) => {
    await venueYear();
    const records = await readPeriodRecords(picked, { now: NOW });
    expect(records.summary).toMatchObject({
      total_transactions: tickets,
      total_members: members,
      total_revenue: revenue,
      cash_count: cash,
      upi_count: upi,
    });
    expect(records.rows.map((r) => r.label.replaceAll(/\s+/g, " "))).toEqual(labels);
    expect(records.rows.reduce((n, r) => n + r.count, 0)).toBe(tickets);
    expect(records.deductions.netRevenue).toBe(net);
    // "Clear All" counts every period's tickets.
    expect(records.storedTickets).toBe(7);
  });

  it("puts the counts of each category on the summary and the ledger by person", async () => {
    await venueYear();
    const records = await readPeriodRecords(choice("week"), { now: NOW });
    expect(records.summary).toMatchObject({ total_adults: 6, total_children: 2 });
    expect(records.ledgerRows.map((r) => [r.name, r.entries.length, r.total])).toEqual([
      ["Ravi", 2, 50],
    ]);
    expect(records.expenses.map((e) => e.description)).toEqual(["Ice"]);
  });

  it.each([
    ["its stored total", false],
    // As a fill, a restored document or an older version leaves a day: tickets, no total.
    ["no stored total", true],
  ])(
    "counts a ticket sold after the period was read, on a day with %s",
    async (_day, withoutTotal) => {
      await venueYear();
      if (withoutTotal) {
        await recordRows().write([{ op: "delete", kind: "day_total", id: "20260318" }]);
      }
      const before = await readPeriodRecords(choice("year"), { now: NOW });
      expect(before.summary.total_transactions).toBe(6);

      await ticket("2026-03-18T14:59:40", 1, 0, "cash");
      for (const period of ["today", "year"] as const) {
        const after = await readPeriodRecords(choice(period), { now: NOW });
        expect(after.summary.total_transactions).toBe(period === "today" ? 3 : 7);
        expect(after.summary.total_revenue).toBe(period === "today" ? 500 : 1300);
        expect(after.storedTickets).toBe(8);
      }
    },
  );
});
