// The expenses report as a PDF document.

import type { Expense } from "../store/types";
import { categoryTotals, sumAmounts } from "./ledger";
import { PdfReport } from "./pdfReport";
import { savePdf } from "./saveDocument";
import { formatMoney, pdfSafeText } from "./text";

export async function composeExpensesReportPdf(
  expenses: readonly Expense[],
  periodLabel: string,
  currencySymbol: string,
  now: Date = new Date(),
): Promise<PdfReport> {
  const sym = pdfSafeText(currencySymbol);
  const money = (amount: number) => formatMoney(amount, sym);
  const total = sumAmounts(expenses);
  const categories = categoryTotals(expenses);
  const pdf = await PdfReport.create();
  pdf.titleBlock("Expenses Report", periodLabel, now);

  if (categories.length > 1) {
    pdf.heading("By Category");
    pdf.table(
      [
        { title: "Category", x: 65 },
        { title: `Amount (${sym})`, x: 150 },
      ],
      8.5,
      categories.map((c) => [pdfSafeText(c.category), money(c.total)]),
    );
    pdf.totalBar("Total", money(total));
    pdf.y += 14;
  }

  if (expenses.length > 0) {
    pdf.sectionBreak(240);
    pdf.heading("All Expense Entries");
    pdf.table(
      [
        { title: "Description", x: 37 },
        { title: "Category", x: 82 },
        { title: "Date", x: 120 },
        { title: "Notes", x: 155 },
        { title: `Amount (${sym})`, x: 185 },
      ],
      8,
      expenses.map((e) =>
        [e.description, e.category || "-", e.date, e.notes || "-", money(e.amount)].map(
          pdfSafeText,
        ),
      ),
    );
    pdf.totalBar("Total Expenses", money(total));
  }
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
  await savePdf(
    await composeExpensesReportPdf(expenses, periodLabel, currencySymbol),
    "expenses-report-",
  );
}
