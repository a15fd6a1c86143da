// Today's ticket sales report as the day summary exports it: the figures read afresh at the
// press, so the document holds the store as it is then, not the figures on screen. It goes the
// way the Reports tab's report goes: the desktop host writes the PDF reading the day's tickets
// itself, a plain browser prints it as a page, and the workbook is built off the page's thread.

import { breakdown, dayFigures } from "../figures";
import { exportDocument, periodLabel } from "../reports";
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
  await exportDocument(
    {
      format,
      generatedAt: now.getTime(),
      document: "sales",
      report: {
        summary: figures.summary,
        rows: breakdown(figures.transactions, "today"),
        periodLabel: periodLabel("today"),
        currencySymbol: records.settings.currency_symbol,
        deductions: figures.deductions,
        memberMode: counterMode(records.settings),
        voids: records.voids,
        closes: reportedCloses(closes, reopens),
      },
    },
    // The voided tickets' rows are read too, to be left out of the list.
    { ...todayRange(now), total: records.transactions.length },
  );
}
