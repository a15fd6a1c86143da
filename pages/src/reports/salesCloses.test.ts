import { describe, expect, it } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import type { DayClose, DayReopen } from "../store/types";
import { dayOfSales } from "../testing/reportFixtures";
import { readWorkbook } from "../testing/reportReadBack";
import { buildDeductions } from "./ledger";
import { breakdown, summarise } from "../figures/periodFigures";
import { reportedCloses, type SalesReport } from "./salesReport";
import { writeSalesReportXlsx } from "./salesXlsx";

const NOW = new Date("2026-01-11T18:00:00+05:30");
useIndiaClock(NOW);

function close(id: string, day: string, at: string, counted: number, expected: number): DayClose {
  return {
    id,
    day,
    counts: {},
    opening_float: 0,
    float_left: 200,
    figures: {} as DayClose["figures"],
    expected,
    counted,
    difference: counted - expected,
    counter: "Counter",
    created_at: at,
  };
}

// The 10th closed short, reopened and closed again even; the 11th closed over.
const closes = [
  close("c3", "2026-01-11", "2026-01-11T15:30:00.000Z", 560.5, 550),
  close("c2", "2026-01-10", "2026-01-10T16:00:00.000Z", 300, 300),
  close("c1", "2026-01-10", "2026-01-10T15:00:00.000Z", 245, 250),
];
const reopens: DayReopen[] = [
  {
    id: "r1",
    day: "2026-01-10",
    close_id: "c1",
    by: "admin",
    created_at: "2026-01-10T15:20:00.000Z",
  },
];

function report(): { sales: SalesReport; tickets: ReturnType<typeof dayOfSales> } {
  const tickets = dayOfSales([{ total_amount: 150 }, { total_amount: 50 }, { total_amount: 80 }]);
  const summary = summarise(tickets);
  return {
    tickets,
    sales: {
      summary,
      rows: breakdown(tickets, "week"),
      periodLabel: "This Week",
      currencySymbol: "₹",
      deductions: buildDeductions([], [], summary),
      memberMode: "members",
      closes: reportedCloses(closes, reopens),
    },
  };
}

describe("the sales report lists each day's close", () => {
  it("in the workbook, on a sheet of its own", async () => {
    const { sales, tickets } = report();
    const sheets = await readWorkbook(await writeSalesReportXlsx(sales, [tickets], { now: NOW }));
    const rows = sheets.find((s) => s.name === "Day Closes")?.rows ?? [];
    expect(rows.map((r) => [r[0], r[2], r[3], r[4], r[6]])).toEqual([
      ["Day", "Expected (Rs.)", "Counted (Rs.)", "Difference (Rs.)", "Reopened"],
      ["11/01/2026", 550, 560.5, 10.5, "No"],
      ["10/01/2026", 300, 300, 0, "No"],
      ["10/01/2026", 250, 245, -5, "Yes"],
    ]);
  });

  it("has no such section while no day was closed", async () => {
    const { sales, tickets } = report();
    const none = { ...sales, closes: [] };
    const sheets = await readWorkbook(await writeSalesReportXlsx(none, [tickets], { now: NOW }));
    expect(sheets.map((s) => s.name)).not.toContain("Day Closes");
  });
});
