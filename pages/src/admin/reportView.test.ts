import { describe, expect, it } from "vitest";
import type { PeriodRow, SalesSummary } from "../figures";
import type { MemberMode } from "../store/types";
import {
  breakdownHeading,
  entriesText,
  netRevenueClass,
  paymentTotals,
  reportTiles,
  ticketsText,
  tileGridClass,
} from "./reportView";

const summary: SalesSummary = {
  total_transactions: 7,
  total_members: 20,
  total_revenue: 1234.5,
  cash_revenue: 1000,
  upi_revenue: 234.5,
  cash_count: 5,
  upi_count: 2,
  total_adults: 12,
  total_children: 8,
  total_males: 9,
  total_females: 3,
};

const row = (label: string): PeriodRow => ({ label, count: 1, members: 1, revenue: 1 });

describe("summary tiles", () => {
  it.each<[MemberMode | undefined, string[], string[]]>([
    ["members", ["Transactions", "Total Members", "Total Revenue"], ["7", "20", "₹1234.50"]],
    [undefined, ["Transactions", "Total Members", "Total Revenue"], ["7", "20", "₹1234.50"]],
    [
      "adult_child",
      ["Transactions", "Adults", "Children", "Total Revenue"],
      ["7", "12", "8", "₹1234.50"],
    ],
    [
      "male_female_child",
      ["Transactions", "Male", "Female", "Children", "Total Revenue"],
      ["7", "9", "3", "8", "₹1234.50"],
    ],
  ])("in mode %s", (mode, labels, values) => {
    const tiles = reportTiles(summary, mode, "₹");
    expect(tiles.map((t) => t.label)).toEqual(labels);
    expect(tiles.map((t) => t.value)).toEqual(values);
    expect(tiles.filter((t) => t.money).map((t) => t.label)).toEqual(["Total Revenue"]);
  });

  it("lays three tiles in the 3-column grid and four or five in the 4-column one", () => {
    expect([3, 4, 5].map(tileGridClass)).toEqual([
      "report-tiles report-tiles-3",
      "report-tiles report-tiles-4",
      "report-tiles report-tiles-4",
    ]);
  });
});

describe("headings and counted words", () => {
  it.each<[Parameters<typeof breakdownHeading>[0], number, string, string]>([
    ["today", 1, "Day Summary", "(1 days)"],
    ["week", 3, "Daily Analysis", "(3 days)"],
    ["custom", 1, "Day Summary", "(1 days)"],
    ["year", 1, "Monthly Analysis", "(1 months)"],
    ["year", 4, "Monthly Analysis", "(4 months)"],
  ])("%s with %i rows reads %s %s", (period, rows, title, count) => {
    expect(
      breakdownHeading(
        period,
        Array.from({ length: rows }, (_, i) => row(`d${i}`)),
      ),
    ).toEqual({
      title,
      count,
    });
  });

  it("uses the singular only for exactly one", () => {
    expect([0, 1, 2].map(ticketsText)).toEqual(["0 tickets", "1 ticket", "2 tickets"]);
    expect([0, 1, 2].map(entriesText)).toEqual(["0 entries", "1 entry", "2 entries"]);
  });

  it("writes the payment totals and colours a negative net revenue only", () => {
    expect(paymentTotals(summary)).toBe("5×Cash / 2×UPI");
    expect([-0.01, -0.001, 0, 12].map(netRevenueClass)).toEqual([
      "net-negative",
      "net-positive",
      "net-positive",
      "net-positive",
    ]);
  });
});
