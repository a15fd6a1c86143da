// The expenses report as a workbook.

import type { Expense } from "../store/types";
import { expenseEntryRows } from "./entryRows";
import { categoryTotals, sumAmounts } from "./ledger";
import { saveXlsx } from "./saveDocument";
import { generatedText, pdfSafeText, roundMoney } from "./text";
import { buildWorkbook } from "./workbook";

export async function buildExpensesReportXlsx(
  expenses: readonly Expense[],
  periodLabel: string,
  currencySymbol: string,
  now: Date = new Date(),
): Promise<Uint8Array> {
  const sym = pdfSafeText(currencySymbol);
  const total = roundMoney(sumAmounts(expenses));
  return buildWorkbook([
    {
      name: "Summary",
      rows: [
        ["Expenses Report"],
        ["Period: " + periodLabel],
        [generatedText(now)],
        [],
        ["Category", `Total (${sym})`],
        ...categoryTotals(expenses).map((c) => [c.category, roundMoney(c.total)]),
        [],
        ["Grand Total", total],
      ],
    },
    {
      name: "All Entries",
      rows: [...expenseEntryRows(expenses, sym), [], ["Total", "", "", "", total]],
    },
  ]);
}

/** Builds the expenses workbook and saves it as "expenses-report-" + local date. */
export async function exportExpensesReportXlsx(
  expenses: readonly Expense[],
  periodLabel: string,
  currencySymbol: string,
): Promise<void> {
  await saveXlsx(
    await buildExpensesReportXlsx(expenses, periodLabel, currencySymbol),
    "expenses-report-",
  );
}
