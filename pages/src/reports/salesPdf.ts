// The ticket sales report as a PDF document.

import { countingMode } from "../store/countingModes";
import { voidReasonText } from "../store/voidReasons";
import type { MemberMode, TicketVoid, Transaction } from "../store/types";
import type { Deductions } from "./ledger";
import { PdfReport } from "./pdfReport";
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
import { drawHourChartPdf, HOUR_CHART_HEIGHT, LAST_CHART_TOP } from "./hourChartPdf";
import { savePdf } from "./saveDocument";
import { counted, formatDateTime, formatMoney, formatSignedMoney, pdfSafeText } from "./text";
import { ticketCells } from "./ticketCells";
import { VisitorsTally } from "./visitorsPerHour";

/** The ticket sales report as a PDF, its tickets written as their batches arrive. */
export async function writeSalesReportPdf(
  report: SalesReport,
  batches: TicketBatches,
  { now = new Date(), onTickets }: WriteOptions = {},
): Promise<PdfReport> {
  const { summary, rows, periodLabel, currencySymbol, deductions, memberMode } = report;
  const sym = pdfSafeText(currencySymbol);
  const money = (amount: number) => formatMoney(amount, sym);
  const pdf = await PdfReport.create();
  pdf.titleBlock("Ticket Sales Report", periodLabel, now);

  pdf.heading("Summary");
  pdf.summaryLine("Total Transactions", String(summary.total_transactions));
  for (const [label, value] of memberCountLines(summary, memberMode)) {
    pdf.summaryLine(label, String(value));
  }
  pdf.summaryLine("Total Revenue", money(summary.total_revenue));
  pdf.summaryLine(
    `Cash (${counted(summary.cash_count, "ticket", "tickets")})`,
    money(summary.cash_revenue),
  );
  pdf.summaryLine(
    `UPI  (${counted(summary.upi_count, "ticket", "tickets")})`,
    money(summary.upi_revenue),
  );
  const { commissions, expenses } = deductions;
  if (deductions.totalCommissions > 0 || deductions.totalExpenses > 0) {
    pdf.summaryLine(
      `Commission (${counted(commissions.length, "entry", "entries")})`,
      "-" + money(deductions.totalCommissions),
    );
    pdf.summaryLine(
      `Expenses   (${counted(expenses.length, "entry", "entries")})`,
      "-" + money(deductions.totalExpenses),
    );
    pdf.summaryLine("Net Revenue", money(deductions.netRevenue));
  }
  pdf.y += 6;

  if (rows.length > 0) {
    pdf.heading(rows.length === 1 ? "Day Summary" : "Daily Analysis");
    pdf.table(
      [
        { title: "Date", x: 37 },
        { title: "Tickets", x: 82 },
        { title: "Members", x: 128 },
        { title: `Revenue (${sym})`, x: 173 },
      ],
      8.5,
      rows.map((r) => [r.label, String(r.count), String(r.members), money(r.revenue)]),
    );
    pdf.y += 6;
  }

  const ticketColumns = [
    { title: "Ticket No.", x: 33 },
    { title: "Date & Time", x: 74 },
    { title: countingMode(memberMode).countColumn.title, x: 113 },
    { title: "Payment", x: 146 },
    { title: `Amount (${sym})`, x: 179 },
  ];
  const voids = report.voids ?? [];
  const voided = new Set(voids.map((v) => v.ticket_id));
  const visitors = new VisitorsTally(memberMode, voided);
  let done = 0;
  let read = 0;
  for await (const batch of batches) {
    read += batch.length;
    const standing = standingOf(batch, voided);
    visitors.add(standing);
    for (const t of standing) {
      // The section starts with its first ticket, so a report without any has none.
      if (done === 0) {
        pdf.sectionBreak(240);
        pdf.heading("All Transactions");
        pdf.tableHead(ticketColumns, 8);
      }
      done += 1;
      pdf.tableRow(ticketColumns, ticketCells(t, memberMode, sym).map(pdfSafeText));
    }
    onTickets?.(read);
  }
  if (done > 0) pdf.y += 4;

  if (voids.length > 0) {
    pdf.sectionBreak(240);
    pdf.heading("Voids");
    pdf.table(
      [
        { title: "Ticket No.", x: 30 },
        { title: "Voided at", x: 68 },
        { title: `Amount (${sym})`, x: 98 },
        { title: "Reason", x: 140 },
        { title: "Who", x: 180 },
      ],
      8,
      voids.map((v) =>
        [
          v.ticket_number,
          formatDateTime(v.created_at),
          money(v.amount),
          voidReasonText(v),
          voidedByText(v),
        ].map(pdfSafeText),
      ),
    );
    pdf.y += 12;
  }

  const closes = report.closes ?? [];
  if (closes.length > 0) {
    pdf.sectionBreak(240);
    pdf.heading("Day Closes");
    pdf.table(
      [
        { title: "Day", x: 26 },
        { title: "Closed at", x: 62 },
        { title: `Expected (${sym})`, x: 102 },
        { title: `Counted (${sym})`, x: 130 },
        { title: `Difference (${sym})`, x: 160 },
        { title: `Float left (${sym})`, x: 188 },
      ],
      8,
      closes.map((c) =>
        [
          dayLabel(c.day),
          formatDateTime(c.created_at) + (c.reopened ? " (reopened)" : ""),
          money(c.expected),
          money(c.counted),
          formatSignedMoney(c.difference, sym),
          money(c.float_left),
        ].map(pdfSafeText),
      ),
    );
    pdf.y += 12;
  }

  if (commissions.length > 0) {
    pdf.sectionBreak(240);
    pdf.heading("Commissions");
    pdf.table(
      [
        { title: "Person", x: 30 },
        { title: "Phone", x: 85 },
        { title: "Date", x: 140 },
        { title: `Amount (${sym})`, x: 183 },
      ],
      8,
      commissions.map((c) => [c.person_name, c.phone, c.date, money(c.amount)].map(pdfSafeText)),
    );
    pdf.totalBar("Total Commission", money(deductions.totalCommissions));
    pdf.y += 12;
  }

  if (expenses.length > 0) {
    pdf.sectionBreak(230);
    pdf.heading("Expenses");
    pdf.table(
      [
        { title: "Description", x: 37 },
        { title: "Category", x: 82 },
        { title: "Date", x: 128 },
        { title: `Amount (${sym})`, x: 173 },
      ],
      8,
      expenses.map((e) => [
        pdfSafeText(e.description),
        e.category ? pdfSafeText(e.category) : "-",
        e.date,
        money(e.amount),
      ]),
    );
    pdf.totalBar("Total Expenses", money(deductions.totalExpenses));
    pdf.y += 12;
  }
  // Last, because it needs every ticket, and the pages before it stay as they were.
  if (done > 0) {
    pdf.sectionBreak(LAST_CHART_TOP);
    pdf.heading("Visitors per Hour");
    pdf.y += 2;
    drawHourChartPdf(pdf.doc, pdf.y, visitors.result());
    pdf.y += HOUR_CHART_HEIGHT;
  }
  return pdf;
}

export async function composeSalesReportPdf(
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
): Promise<PdfReport> {
  return writeSalesReportPdf(
    { summary, rows, periodLabel, currencySymbol, deductions, memberMode, voids, closes },
    [transactions],
    { now },
  );
}

/** The ticket sales report's PDF bytes. */
export async function buildSalesReportPdf(
  ...args: Parameters<typeof composeSalesReportPdf>
): Promise<Uint8Array> {
  return (await composeSalesReportPdf(...args)).bytes();
}

/** Builds the ticket sales report PDF and saves it as "ticket-report-" + local date. */
export async function exportSalesReportPdf(
  ...args: Parameters<typeof composeSalesReportPdf>
): Promise<void> {
  await savePdf(await composeSalesReportPdf(...args), "ticket-report-");
}
