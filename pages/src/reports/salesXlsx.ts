// The ticket sales report as a workbook.

import { countingMode, hasSeveralCategories } from "../store/countingModes";
import { voidReasonText } from "../store/voidReasons";
import type { CategoryFields, MemberMode, TicketVoid, Transaction } from "../store/types";
import { commissionEntryRows, expenseEntryRows } from "./entryRows";
import type { Deductions } from "./ledger";
import { memberCountLines, type PeriodRow, type SalesSummary } from "../figures/periodFigures";
import {
  dayLabel,
  standingOf,
  type ReportedClose,
  voidedByText,
  type SalesReport,
  type TicketBatches,
  type WriteOptions,
} from "./salesReport";
import { saveXlsx } from "./saveDocument";
import { formatDateTime, generatedText, paymentText, pdfSafeText, roundMoney } from "./text";
import { buildWorkbook, type SheetData, type SheetRow } from "./workbook";

/** The Transactions sheet's title row and cells by the mode's categories. */
function transactionColumns(mode: MemberMode, sym: string) {
  const { categories } = countingMode(mode);
  // A members ticket also shows its price per member, which tickets of several categories do not have.
  const withPrice = !hasSeveralCategories(mode);
  const titles: SheetRow = [
    "Ticket No.",
    "Date & Time",
    ...categories.map((c) => c.title),
    "Payment",
    ...(withPrice ? [`Price/${categories[0]!.singular} (${sym})`] : []),
    `Total (${sym})`,
  ];
  const cells = (t: Transaction): SheetRow => {
    const fields = t as CategoryFields & Pick<Transaction, "member_count">;
    return [
      t.ticket_number,
      formatDateTime(t.transaction_date),
      ...categories.map((c) => fields[c.countField] ?? 0),
      paymentText(t),
      ...(withPrice ? [roundMoney(t.member_price)] : []),
      roundMoney(t.total_amount),
    ];
  };
  return { titles, cells };
}

async function* transactionRows(
  batches: TicketBatches,
  mode: MemberMode,
  sym: string,
  voided: ReadonlySet<string>,
  onTickets?: (done: number) => void,
): AsyncGenerator<SheetRow> {
  const { titles, cells } = transactionColumns(mode, sym);
  yield titles;
  let done = 0;
  for await (const batch of batches) {
    for (const t of standingOf(batch, voided)) yield cells(t);
    done += batch.length;
    onTickets?.(done);
  }
}

/** The ticket sales report as a workbook, its tickets written as their batches arrive. */
export async function writeSalesReportXlsx(
  report: SalesReport,
  batches: TicketBatches,
  { now = new Date(), onTickets }: WriteOptions = {},
): Promise<Uint8Array> {
  const { summary, rows, periodLabel, currencySymbol, deductions, memberMode } = report;
  const voids = report.voids ?? [];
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
  sheets.push({
    name: "Transactions",
    rows: transactionRows(
      batches,
      memberMode,
      sym,
      new Set(voids.map((v) => v.ticket_id)),
      onTickets,
    ),
  });
  if (voids.length > 0) {
    sheets.push({
      name: "Voids",
      rows: [
        ["Ticket No.", "Voided at", `Amount (${sym})`, "Reason", "Who"],
        ...voids.map((v) => [
          v.ticket_number,
          formatDateTime(v.created_at),
          roundMoney(v.amount),
          voidReasonText(v),
          voidedByText(v),
        ]),
      ],
    });
  }
  const closes = report.closes ?? [];
  if (closes.length > 0) {
    sheets.push({
      name: "Day Closes",
      rows: [
        [
          "Day",
          "Closed at",
          `Expected (${sym})`,
          `Counted (${sym})`,
          `Difference (${sym})`,
          `Float left (${sym})`,
          "Reopened",
        ],
        ...closes.map((c) => [
          dayLabel(c.day),
          formatDateTime(c.created_at),
          roundMoney(c.expected),
          roundMoney(c.counted),
          roundMoney(c.difference),
          roundMoney(c.float_left),
          c.reopened ? "Yes" : "No",
        ]),
      ],
    });
  }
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
  return buildWorkbook(sheets, now);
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
  voids: readonly TicketVoid[] = [],
  closes: readonly ReportedClose[] = [],
): Promise<Uint8Array> {
  return writeSalesReportXlsx(
    { summary, rows, periodLabel, currencySymbol, deductions, memberMode, voids, closes },
    [transactions],
    { now },
  );
}

/** Builds the ticket sales workbook and saves it as "ticket-report-" + local date. */
export async function exportSalesReportXlsx(
  ...args: Parameters<typeof buildSalesReportXlsx>
): Promise<void> {
  await saveXlsx(await buildSalesReportXlsx(...args), "ticket-report-");
}
