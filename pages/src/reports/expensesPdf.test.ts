import { describe, expect, it } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import { buildExpensesReportPdf } from "./expensesPdf";
import { expense } from "../testing/reportFixtures";
import { pdfPages, squeezedLines } from "../testing/reportReadBack";
import { section } from "../testing/reportSections";

useIndiaClock(new Date("2026-01-12T09:00:00+05:30"));

describe("expenses report PDF", () => {
  it("prints the category totals, largest first, and every entry", async () => {
    const expenses = [
      expense({
        description: "Tea 🍵",
        amount: 15,
        category: "Food",
        date: "2026-01-12",
        notes: "Morning",
      }),
      expense({ description: "Bulb", amount: 40, category: null, date: "2026-01-11" }),
      expense({ description: "Snacks", amount: 25.5, category: "Food", date: "2026-01-11" }),
      expense({
        description: "Diesel",
        amount: 40,
        category: "Fuel €",
        date: "2026-01-10",
        notes: "Generator",
      }),
    ];
    const pages = pdfPages(await buildExpensesReportPdf(expenses, "This Week", "₹"));
    const lines = squeezedLines(pages[0]!);
    expect(lines.slice(0, 2)).toEqual(["Expenses Report", "Period: This Week"]);
    expect(section(lines, "By Category", "All Expense Entries")).toEqual([
      "Category | Amount (Rs.)",
      "Food | Rs.40.50",
      "Uncategorised | Rs.40.00",
      "Fuel EUR | Rs.40.00",
      "Total | Rs.120.50",
    ]);
    expect(section(lines, "All Expense Entries")).toEqual([
      "Description | Category | Date | Notes | Amount (Rs.)",
      "Tea ?? | Food | 2026-01-12 | Morning | Rs.15.00",
      "Bulb | - | 2026-01-11 | - | Rs.40.00",
      "Snacks | Food | 2026-01-11 | - | Rs.25.50",
      "Diesel | Fuel EUR | 2026-01-10 | Generator | Rs.40.00",
      "Total Expenses | Rs.120.50",
    ]);
  });

  it.each([
    ["one named category", "Food"],
    ["only uncategorised expenses", null],
  ])("has no By Category section with %s", async (_, category) => {
    const expenses = [
      expense({ description: "Tea", amount: 15, category }),
      expense({ description: "Snacks", amount: 25, category }),
    ];
    const lines = squeezedLines(pdfPages(await buildExpensesReportPdf(expenses, "Today", "₹"))[0]!);
    expect(lines).not.toContain("By Category");
    expect(lines[3]).toBe("All Expense Entries");
    expect(lines.at(-1)).toBe("Total Expenses | Rs.40.00");
  });

  it("prints only the title block when there are no expenses", async () => {
    const lines = squeezedLines(pdfPages(await buildExpensesReportPdf([], "Today", "₹"))[0]!);
    expect(lines).toHaveLength(3);
  });
});
