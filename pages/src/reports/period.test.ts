import { describe, expect, it, vi } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import {
  filterDatedEntries,
  filterTransactions,
  periodLabel,
  periodWindow,
  REPORT_PERIODS,
  type ReportPeriod,
} from "./period";
import { commission, sale } from "../testing/reportFixtures";

useIndiaClock();

function at(instant: string): void {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(instant));
}

/** An India Standard Time instant as epoch milliseconds. */
const ist = (local: string) => Date.parse(`${local}+05:30`);

describe("the clock", () => {
  it("runs in India Standard Time", () => {
    expect(new Date(2026, 0, 1).getTimezoneOffset()).toBe(-330);
    expect(new Date(2026, 0, 1).getTime()).toBe(ist("2026-01-01T00:00:00"));
  });
});

describe("period labels", () => {
  it("names the periods in order", () => {
    expect(REPORT_PERIODS.map(periodLabel)).toEqual([
      "Today",
      "This Week",
      "This Month",
      "This Year",
      "Custom",
    ]);
  });
});

describe("periodWindow", () => {
  const cases: [now: string, period: ReportPeriod, start: string, end: string][] = [
    // New Year's Day, just after midnight: month and year begin today.
    ["2026-01-01T00:05:00", "today", "2026-01-01", "2026-01-02"],
    ["2026-01-01T00:05:00", "week", "2025-12-26", "2026-01-02"],
    ["2026-01-01T00:05:00", "month", "2026-01-01", "2026-01-02"],
    ["2026-01-01T00:05:00", "year", "2026-01-01", "2026-01-02"],
    ["2026-01-01T00:05:00", "custom", "2026-01-01", "2026-01-02"],
    // 1 March of a common year: the week reaches back into February.
    ["2026-03-01T12:00:00", "today", "2026-03-01", "2026-03-02"],
    ["2026-03-01T12:00:00", "week", "2026-02-23", "2026-03-02"],
    ["2026-03-01T12:00:00", "month", "2026-03-01", "2026-03-02"],
    ["2026-03-01T12:00:00", "year", "2026-01-01", "2026-03-02"],
    // 1 March of a leap year.
    ["2028-03-01T12:00:00", "week", "2028-02-24", "2028-03-02"],
    // The last minute of the year: the window ends at next year's first midnight.
    ["2026-12-31T23:59:00", "today", "2026-12-31", "2027-01-01"],
    ["2026-12-31T23:59:00", "week", "2026-12-25", "2027-01-01"],
    ["2026-12-31T23:59:00", "month", "2026-12-01", "2027-01-01"],
    ["2026-12-31T23:59:00", "year", "2026-01-01", "2027-01-01"],
    // 00:30 in India is still the previous day in UTC; the window is India's day.
    ["2026-06-15T00:30:00", "today", "2026-06-15", "2026-06-16"],
  ];
  it.each(cases)("at %s local, %s spans %s to %s", (now, period, start, end) => {
    at(`${now}+05:30`);
    expect(periodWindow(period)).toEqual({
      start: ist(`${start}T00:00:00`),
      end: ist(`${end}T00:00:00`),
    });
  });

  const customCases: [from: string, to: string, start: string, end: string][] = [
    ["2026-01-10", "2026-01-12", "2026-01-10", "2026-01-13"],
    ["2026-01-05", "", "2026-01-05", "2026-01-13"],
    ["", "2026-01-20", "2026-01-12", "2026-01-21"],
    ["", "", "2026-01-12", "2026-01-13"],
    ["2025-12-30", "2026-01-02", "2025-12-30", "2026-01-03"],
  ];
  it.each(customCases)("custom From %j To %j spans %s to %s", (from, to, start, end) => {
    at("2026-01-12T15:00:00+05:30");
    expect(periodWindow("custom", from, to)).toEqual({
      start: ist(`${start}T00:00:00`),
      end: ist(`${end}T00:00:00`),
    });
  });

  it.each([
    ["12/01/2026", ""],
    ["", "2026-02-31"],
    ["2026-1-5", ""],
  ])("refuses a custom From %j or To %j that is not a calendar date", (from, to) => {
    expect(() => periodWindow("custom", from, to)).toThrow(
      /is not a calendar date; pick one as YYYY-MM-DD/,
    );
  });
});

describe("filterTransactions", () => {
  const sales = [
    sale({ ticket_number: "before-from", transaction_date: "2026-01-09T18:29:59.999Z" }), // 9 Jan 23:59:59.999
    sale({ ticket_number: "from-midnight", transaction_date: "2026-01-09T18:30:00.000Z" }), // 10 Jan 00:00
    sale({ ticket_number: "to-day-late", transaction_date: "2026-01-12T18:29:00.000Z" }), // 12 Jan 23:59
    sale({ ticket_number: "after-to", transaction_date: "2026-01-12T18:30:00.000Z" }), // 13 Jan 00:00
    sale({ ticket_number: "seven-days-ago", transaction_date: "2026-01-08T06:00:00.000Z" }), // 8 Jan 11:30
    sale({ ticket_number: "six-days-ago", transaction_date: "2026-01-08T18:30:00.000Z" }), // 9 Jan 00:00
    sale({ ticket_number: "today", transaction_date: "2026-01-15T09:00:00.000Z" }),
  ];
  const cases: [period: ReportPeriod, from: string, to: string, tickets: string[]][] = [
    ["custom", "2026-01-10", "2026-01-12", ["from-midnight", "to-day-late"]],
    ["custom", "2026-01-12", "2026-01-10", []],
    ["custom", "", "2026-01-12", []],
    ["custom", "2026-01-12", "", ["to-day-late", "after-to", "today"]],
    ["custom", "", "", ["today"]],
    ["today", "", "", ["today"]],
    [
      "week",
      "",
      "",
      ["before-from", "from-midnight", "to-day-late", "after-to", "six-days-ago", "today"],
    ],
  ];
  it.each(cases)("%s From %j To %j keeps %j", (period, from, to, tickets) => {
    at("2026-01-15T16:00:00+05:30");
    expect(filterTransactions(sales, period, from, to).map((t) => t.ticket_number)).toEqual(
      tickets,
    );
  });

  it("keeps list order and takes the clock passed in", () => {
    const now = new Date("2026-01-10T12:00:00+05:30");
    expect(filterTransactions(sales, "today", "", "", now).map((t) => t.ticket_number)).toEqual([
      "from-midnight",
    ]);
  });
});

describe("filterDatedEntries", () => {
  const entries = ["2026-01-09", "2026-01-10", "2026-01-12", "2026-01-13", "not a date"].map(
    (date) => commission({ person_name: date, amount: 1, date }),
  );
  const cases: [period: ReportPeriod, from: string, to: string, dates: string[]][] = [
    ["custom", "2026-01-10", "2026-01-12", ["2026-01-10", "2026-01-12"]],
    ["custom", "2026-01-13", "2026-01-10", []],
    ["today", "", "", ["2026-01-13"]],
    ["week", "", "", ["2026-01-09", "2026-01-10", "2026-01-12", "2026-01-13"]],
    ["month", "", "", ["2026-01-09", "2026-01-10", "2026-01-12", "2026-01-13"]],
  ];
  it.each(cases)("%s From %j To %j keeps %j", (period, from, to, dates) => {
    at("2026-01-13T00:01:00+05:30");
    expect(filterDatedEntries(entries, period, from, to).map((e) => e.date)).toEqual(dates);
  });

  it("drops a week-old entry from This Week", () => {
    at("2026-01-16T09:00:00+05:30");
    expect(filterDatedEntries(entries, "week").map((e) => e.date)).toEqual([
      "2026-01-10",
      "2026-01-12",
      "2026-01-13",
    ]);
  });
});
