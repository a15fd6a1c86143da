// The ticket sales report as a workbook.

import type { MemberMode, Transaction } from "../store/types";
import { commissionEntryRows, expenseEntryRows } from "./entryRows";
import type { Deductions } from "./ledger";
import { memberCountLines, paymentText, type PeriodRow, type SalesSummary } from "./sales";
import { saveXlsx } from "./saveDocument";
import { formatDateTime, generatedText, pdfSafeText, roundMoney } from "./text";
import { buildWorkbook, type SheetData, type SheetRow } from "./workbook";

function transactionsSheet(
  transactions: readonly Transaction[],
  mode: MemberMode,
  sym: string,
): SheetData {
  const total = `Total (${sym})`;
  let titles: SheetRow;
  let cells: (t: Transaction) => SheetRow;
  if (mode === "adult_child") {
    titles = ["Ticket No.", "Date & Time", "Adults", "Children", "Payment", total];
    cells = (t) => [
      t.ticket_number,
      formatDateTime(t.transaction_date),
      t.adult_count ?? 0,
      t.child_count ?? 0,
      paymentText(t),
      roundMoney(t.total_amount),
    ];
  } else if (mode === "male_female_child") {
    titles = ["Ticket No.", "Date & Time", "Male", "Female", "Children", "Payment", total];
    cells = (t) => [
      t.ticket_number,
      formatDateTime(t.transaction_date),
      t.male_count ?? 0,
      t.female_count ?? 0,
      t.child_count ?? 0,
      paymentText(t),
      roundMoney(t.total_amount),
    ];
  } else {
    titles = ["Ticket No.", "Date & Time", "Members", "Payment", `Price/Member (${sym})`, total];
    cells = (t) => [
      t.ticket_number,
      formatDateTime(t.transaction_date),
      t.member_count ?? 0,
      paymentText(t),
      roundMoney(t.member_price),
      roundMoney(t.total_amount),
    ];
  }
  return { name: "Transactions", rows: [titles, ...transactions.map(cells)] };
}

export async function buildSalesReportXlsx(
  transactions: readonly Transaction[],
  summary: SalesSummary,
  rows: readonly PeriodRow[],
  periodLabel: string,
  currencySymbol: string,
  deductions: Deductions,
  memberMode: MemberMode,
  now: Date = new Date(),
): Promise<Uint8Array> {
  const sym = pdfSafeText(currencySymbol);
  const sheets: SheetData[] = [
    {
      name: "Summary",
      rows: [
        ["Ticket Sales Report"],
        ["Period: " + periodLabel],
        [generatedText(now)],
        [],
        ["Metric", "Value"],
        ["Total Transactions", summary.total_transactions],
        ...memberCountLines(summary, memberMode),
        [`Total Revenue (${sym})`, summary.total_revenue],
        [`Cash Revenue (${sym})`, summary.cash_revenue],
        ["Cash Tickets", summary.cash_count],
        [`UPI Revenue (${sym})`, summary.upi_revenue],
        ["UPI Tickets", summary.upi_count],
        [],
        [`Total Commission (${sym})`, deductions.totalCommissions],
        [`Total Expenses (${sym})`, deductions.totalExpenses],
        [`Net Revenue (${sym})`, deductions.netRevenue],
      ],
    },
  ];
  if (rows.length > 1) {
    sheets.push({
      name: "Daily Breakdown",
      rows: [
        ["Date", "Tickets", "Members", `Revenue (${sym})`],
        ...rows.map((r) => [r.label, r.count, r.members, roundMoney(r.revenue)]),
      ],
    });
  }
  sheets.push(transactionsSheet(transactions, memberMode, sym));
  const { commissions, expenses } = deductions;
  if (commissions.length > 0) {
    sheets.push({
      name: "Commissions",
      rows: [
        ...commissionEntryRows(commissions, sym),
        ["Total", "", "", "", roundMoney(deductions.totalCommissions)],
      ],
    });
  }
  if (expenses.length > 0) {
    sheets.push({
      name: "Expenses",
      rows: [
        ...expenseEntryRows(expenses, sym),
        ["Total", "", "", "", roundMoney(deductions.totalExpenses)],
      ],
    });
  }
  return buildWorkbook(sheets);
}

/** Builds the ticket sales workbook and saves it as "ticket-report-" + local date. */
export async function exportSalesReportXlsx(
  transactions: readonly Transaction[],
  summary: SalesSummary,
  rows: readonly PeriodRow[],
  periodLabel: string,
  currencySymbol: string,
  deductions: Deductions,
  memberMode: MemberMode,
): Promise<void> {
  const bytes = await buildSalesReportXlsx(
    transactions,
    summary,
    rows,
    periodLabel,
    currencySymbol,
    deductions,
    memberMode,
  );
  await saveXlsx(bytes, "ticket-report-");
}
