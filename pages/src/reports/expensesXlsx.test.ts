import { describe, expect, it } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import { buildExpensesReportXlsx } from "./expensesXlsx";
import { expense } from "../testing/reportFixtures";
import { readWorkbook } from "../testing/reportReadBack";

const NOW = new Date("2026-01-12T09:00:00+05:30");
useIndiaClock(NOW);

describe("expenses report workbook", () => {
  it("totals by category, largest first, and lists every entry", async () => {
    const expenses = [
      expense({
        description: '=HYPERLINK("http://x")',
        amount: 15.004,
        category: "Food",
        notes: "Morning",
      }),
      expense({ description: "Bulb 💡", amount: 40, category: null, date: "2026-01-11" }),
      expense({ description: "Snacks", amount: 25.5, category: "Food", date: "2026-01-11" }),
    ];
    const sheets = await readWorkbook(await buildExpensesReportXlsx(expenses, "This Week", "€"));
    expect(sheets.map((s) => s.name)).toEqual(["Summary", "All Entries"]);
    expect(sheets[0]!.rows).toEqual([
      ["Expenses Report"],
      ["Period: This Week"],
      ["Generated: " + NOW.toLocaleString()],
      [],
      ["Category", "Total (EUR)"],
      ["Food", 40.5],
      ["Uncategorised", 40],
      [],
      ["Grand Total", 80.5],
    ]);
    expect(sheets[1]!.rows).toEqual([
      ["Description", "Category", "Date", "Notes", "Amount (EUR)"],
      ['=HYPERLINK("http://x")', "Food", "2026-01-10", "Morning", 15],
      ["Bulb 💡", "", "2026-01-11", "", 40],
      ["Snacks", "Food", "2026-01-11", "", 25.5],
      [],
      ["Total", "", "", "", 80.5],
    ]);
    expect(sheets.flatMap((s) => s.oddCells)).toEqual([]);
  });

  it("lists a single category in the summary", async () => {
    const expenses = [
      expense({ description: "Tea", amount: 15, category: "Food" }),
      expense({ description: "Snacks", amount: 25, category: "Food" }),
    ];
    const sheets = await readWorkbook(await buildExpensesReportXlsx(expenses, "Today", "₹"));
    expect(sheets[0]!.rows.slice(4)).toEqual([
      ["Category", "Total (Rs.)"],
      ["Food", 40],
      [],
      ["Grand Total", 40],
    ]);
  });
});
