// Today's ticket sales report as the day summary exports it: everything read afresh at
// the press, so the document holds the store as it is then, not the figures on screen.

import { breakdown, dayFigures } from "../figures";
import { exportSalesReportPdf, exportSalesReportXlsx, periodLabel } from "../reports";
import { getDayCloses, getDayReopens } from "../store";
import { todayRange } from "../store/calendar";
import { reportedCloses } from "../reports/salesReport";
import { counterMode } from "../store/countingModes";
import { readToday, type TodaysRecords } from "./todayRecords";

export async function exportTodaysReport(
  format: "pdf" | "xlsx",
  read: (now: Date) => Promise<TodaysRecords> = readToday,
  now: Date = new Date(),
): Promise<void> {
  const [records, closes, reopens] = await Promise.all([
    read(now),
    getDayCloses(todayRange(now)),
    getDayReopens(todayRange(now)),
  ]);
  const figures = dayFigures(records, now);
  const exporter = format === "pdf" ? exportSalesReportPdf : exportSalesReportXlsx;
  await exporter(
    figures.transactions,
    figures.summary,
    breakdown(figures.transactions, "today"),
    periodLabel("today"),
    records.settings.currency_symbol,
    figures.deductions,
    counterMode(records.settings),
    now,
    records.voids,
    reportedCloses(closes, reopens),
  );
}
