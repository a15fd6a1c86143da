// The report model and the report documents, as the screens use them.

export {
  REPORT_PERIODS,
  periodLabel,
  periodWindow,
  filterTransactions,
  filterDatedEntries,
  periodDays,
  type PeriodDays,
  type ReportPeriod,
  type PeriodWindow,
} from "./period";
export {
  ledger,
  categoryTotals,
  buildDeductions,
  UNCATEGORISED,
  type PersonLedgerRow,
  type CategoryTotal,
  type Deductions,
} from "./ledger";
export { formatDateTime, formatMoney, formatSignedMoney, pdfSafeText } from "./text";
export { exportSalesReportXlsx } from "./salesXlsx";
export { exportCommissionLedgerPdf } from "./ledgerPdf";
export { exportCommissionLedgerXlsx } from "./ledgerXlsx";
export { exportExpensesReportPdf } from "./expensesPdf";
export { exportExpensesReportXlsx } from "./expensesXlsx";
export { buildDocument, exportDocument, TICKETS_PER_BATCH } from "./reportJob";
export { pdfButtonHint, PRINT_HINT } from "./printPage";
export type { TicketSource, BuildProgress, BuildOptions } from "./reportJob";
export { documentFile } from "./reportDocument";
export type { DocumentOrder, DocumentKind, DocumentFormat } from "./reportDocument";
export type { SalesReport } from "./salesReport";
export {
  VisitorsTally,
  visitorsPerHour,
  busiestHourText,
  hourSpan,
  HOURS_OF_DAY,
  type VisitorsPerHour,
  type HourSeries,
} from "./visitorsPerHour";
