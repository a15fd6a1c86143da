// The expenses report as a PDF document.

import type { Expense } from "../store/types";
import { type DocumentPlan, layOutPlan, type PlanBlock } from "./documentPlan";
import { categoryTotals, sumAmounts } from "./ledger";
import { PdfReport } from "./pdfReport";
import { savePlannedPdf } from "./saveDocument";
import { formatMoney, generatedLine } from "./text";

/** The expenses report as a plan: the totals by category when there are several, then every entry. */
export function expensesReportPlan(
  expenses: readonly Expense[],
  periodLabel: string,
  currencySymbol: string,
  now: Date = new Date(),
): DocumentPlan {
  const sym = currencySymbol;
  const money = (amount: number) => formatMoney(amount, sym);
  const total = sumAmounts(expenses);
  const categories = categoryTotals(expenses);
  const blocks: PlanBlock[] = [];
  if (categories.length > 1) {
    blocks.push(
      { heading: "By Category" },
      {
        table: {
          columns: [
            { title: "Category", x: 65 },
            { title: `Amount (${sym})`, x: 150 },
          ],
          bodySize: 8.5,
          rows: categories.map((c) => [c.category, money(c.total)]),
        },
      },
      { total: ["Total", money(total)] },
      { gap: 14 },
    );
  }
  if (expenses.length > 0) {
    blocks.push(
      { sectionBreak: 240 },
      { heading: "All Expense Entries" },
      {
        table: {
          columns: [
            { title: "Description", x: 37 },
            { title: "Category", x: 82 },
            { title: "Date", x: 120 },
            { title: "Notes", x: 155 },
            { title: `Amount (${sym})`, x: 185 },
          ],
          bodySize: 8,
          rows: expenses.map((e) => [
            e.description,
            e.category || "-",
            e.date,
            e.notes || "-",
            money(e.amount),
          ]),
        },
      },
      { total: ["Total Expenses", money(total)] },
    );
  }
  return { title: "Expenses Report", periodLabel, generatedLine: generatedLine(now), blocks };
}

export async function composeExpensesReportPdf(
  expenses: readonly Expense[],
  periodLabel: string,
  currencySymbol: string,
  now: Date = new Date(),
): Promise<PdfReport> {
  const pdf = await PdfReport.create();
  layOutPlan(pdf, expensesReportPlan(expenses, periodLabel, currencySymbol, now));
  return pdf;
}

/** The expenses report's PDF bytes. */
export async function buildExpensesReportPdf(
  ...args: Parameters<typeof composeExpensesReportPdf>
): Promise<Uint8Array> {
  return (await composeExpensesReportPdf(...args)).bytes();
}

/** Builds the expenses report PDF and saves it as "expenses-report-" + local date. */
export async function exportExpensesReportPdf(
  expenses: readonly Expense[],
  periodLabel: string,
  currencySymbol: string,
): Promise<void> {
  await savePlannedPdf(
    expensesReportPlan(expenses, periodLabel, currencySymbol),
    "expenses-report-",
  );
}
