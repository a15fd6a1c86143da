import { describe, expect, it } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import { summarise } from "../figures";
import { buildDeductions, ledger } from "../reports";
import { ALL_COUNTERS, NO_CODE } from "../reports/counterFilter";
import { commission, expense, sale } from "../testing/reportFixtures";
import type { TicketVoid, Transaction } from "../store/types";
import { CounterTally } from "./counterTally";
import { recordsOfCounter } from "./counterRecords";
import type { PeriodRecords } from "./periodRecords";

useIndiaClock();

const sold = (number: string, at: string, method: string, amount: number, members: number) =>
  sale({
    ticket_number: number,
    transaction_date: at,
    payment_method: method,
    total_amount: amount,
    member_count: members,
  });

// Two counters of a venue and one number drawn before it, over three days; G2's first is voided.
const tickets: Transaction[] = [
  sold("20260111-ZUVO-G1-001", "2026-01-11T11:30:00+05:30", "upi", 300, 3),
  sold("20260110-ZUVO-G2-002", "2026-01-10T17:05:00+05:30", "upi", 200, 4),
  sold("20260110-ZUVO-G2-001", "2026-01-10T10:40:00+05:30", "cash", 50, 1),
  sold("20260110-ZUVO-G1-001", "2026-01-10T10:15:00+05:30", "cash", 100, 2),
  sold("20260109-ZUVO-005", "2026-01-09T09:00:00+05:30", "cash", 70, 1),
];
const voided = tickets[2]!;
const voids = [
  { id: voided.id, ticket_id: voided.id, ticket_number: voided.ticket_number } as TicketVoid,
];
const standing = tickets.filter((t) => t !== voided);
const commissions = [commission({ person_name: "Ravi", amount: 30 })];
const expenses = [expense({ description: "Tea", amount: 20 })];

function periodRecords(): PeriodRecords {
  const summary = summarise(standing);
  return {
    choice: { period: "custom", from: "2026-01-09", to: "2026-01-11" },
    counter: ALL_COUNTERS,
    days: { fromDay: "2026-01-09", toDay: "2026-01-11" },
    totals: [],
    voids,
    summary,
    rows: [],
    commissions,
    expenses,
    deductions: buildDeductions(commissions, expenses, summary),
    ledgerRows: ledger(commissions),
    storedTickets: tickets.length,
    closes: [],
    reopens: [],
  };
}

function tallied(batches: Transaction[][] = [tickets.slice(0, 2), tickets.slice(2)]) {
  const tally = new CounterTally("members", new Set([voided.id]));
  for (const batch of batches) tally.add(batch);
  return tally;
}

describe("one counter's records of a period", () => {
  it("offers the counters seen in the period, the numbers without a code last", () => {
    expect(tallied().counters()).toEqual(["G1", "G2", NO_CODE]);
    expect(new CounterTally("members").counters()).toEqual([]);
  });

  it.each([
    // counter, tickets, revenue, cash tickets, upi tickets, persons, breakdown (day: count/revenue)
    ["G1", 2, 400, 1, 1, 5, ["1/100", "1/300"]],
    ["G2", 1, 200, 0, 1, 4, ["1/200"]],
    [NO_CODE, 1, 70, 1, 0, 1, ["1/70"]],
  ] as const)(
    "%s: %i tickets, ₹%i, the voided one out",
    (counter, count, revenue, cash, upi, persons, rows) => {
      const records = recordsOfCounter(periodRecords(), counter, tallied());
      expect(records.counter).toBe(counter);
      expect(records.summary).toMatchObject({
        total_transactions: count,
        total_revenue: revenue,
        cash_count: cash,
        upi_count: upi,
        total_members: persons,
      });
      expect(records.rows.map((r) => `${r.count}/${r.revenue}`)).toEqual(rows);
      expect(records.deductions.netRevenue).toBe(revenue - 30 - 20);
      // Commissions and expenses name no counter: every counter's view keeps them.
      expect([records.commissions, records.expenses]).toEqual([commissions, expenses]);
    },
  );

  it("keeps only the voids of the counter's tickets", () => {
    expect(recordsOfCounter(periodRecords(), "G2", tallied()).voids).toEqual(voids);
    expect(recordsOfCounter(periodRecords(), "G1", tallied()).voids).toEqual([]);
  });

  it("adds up, over the counters, to the venue's figures", () => {
    const all = periodRecords();
    const tally = tallied(tickets.map((t) => [t]));
    const parts = tally.counters().map((c) => recordsOfCounter(all, c, tally).summary);
    for (const field of ["total_transactions", "total_revenue", "total_members"] as const) {
      expect(parts.reduce((sum, s) => sum + s[field], 0)).toBe(all.summary[field]);
    }
  });

  it("shows every counter's records as they were read", () => {
    const all = periodRecords();
    expect(recordsOfCounter(all, ALL_COUNTERS, tallied())).toBe(all);
  });

  it("counts each counter's visitors per hour, the voided ticket's persons out", () => {
    const tally = tallied();
    const persons = (counter: string, hour: number) => tally.visitors(counter).totals[hour];
    expect([persons("G2", 10), persons("G2", 17), persons("G1", 10), persons("G1", 11)]).toEqual([
      0, 4, 2, 3,
    ]);
    expect([persons(ALL_COUNTERS, 9), persons(ALL_COUNTERS, 10)]).toEqual([1, 2]);
    expect(tally.visitors("G9").busiest).toBeNull();
  });
});
