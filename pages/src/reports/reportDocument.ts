// One report document described as plain data, so it can be built in a worker as well
// as on the page: which document, which format, what it prints besides its tickets.
// The tickets of a sales report come separately, in batches, as they are read.

import type { Commission, Expense } from "../store/types";
import type { DocumentPlan } from "./documentPlan";
import { expensesReportPlan } from "./expensesPdf";
import { buildExpensesReportPdf } from "./expensesPdf";
import { buildExpensesReportXlsx } from "./expensesXlsx";
import { buildCommissionLedgerPdf, commissionLedgerPlan } from "./ledgerPdf";
import { buildCommissionLedgerXlsx } from "./ledgerXlsx";
import type { SalesReport, TicketBatches } from "./salesReport";
import { writeSalesReportXlsx } from "./salesXlsx";
import { reportFileName } from "./saveDocument";

export type DocumentFormat = "pdf" | "xlsx";

interface Common {
  format: DocumentFormat;
  /** The moment the document says it was generated, epoch milliseconds. */
  generatedAt: number;
}

export type DocumentOrder =
  | (Common & { document: "sales"; report: SalesReport })
  | (Common & {
      document: "ledger";
      commissions: Commission[];
      periodLabel: string;
      currencySymbol: string;
    })
  | (Common & {
      document: "expenses";
      expenses: Expense[];
      periodLabel: string;
      currencySymbol: string;
    });

export type DocumentKind = DocumentOrder["document"];

const PREFIXES: Record<DocumentKind, string> = {
  sales: "ticket-report-",
  ledger: "commission-ledger-",
  expenses: "expenses-report-",
};

export interface DocumentFile {
  name: string;
  filterName: string;
  extension: DocumentFormat;
  mimeType: string;
}

/** The file the document is saved as, named for the local date it was generated on. */
export function documentFile(order: DocumentOrder): DocumentFile {
  const pdf = order.format === "pdf";
  return {
    name: reportFileName(PREFIXES[order.document], order.format, new Date(order.generatedAt)),
    filterName: pdf ? "PDF Document" : "Excel Spreadsheet",
    extension: order.format,
    mimeType: pdf
      ? "application/pdf"
      : "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
  };
}

/**
 * The document's bytes; a sales report (a workbook only) takes its tickets from `tickets` as
 * they come.
 */
export async function buildReportDocument(
  order: DocumentOrder,
  tickets: TicketBatches,
  onTickets?: (done: number) => void,
): Promise<Uint8Array> {
  const now = new Date(order.generatedAt);
  switch (order.document) {
    case "sales":
      // Its PDF is the host's, or a page the browser prints (salesPage.ts), never bytes built here.
      if (order.format === "pdf") {
        throw new Error("The sales report's PDF is written by the host or printed as a page.");
      }
      return writeSalesReportXlsx(order.report, tickets, { now, onTickets });
    case "ledger": {
      const { commissions, periodLabel, currencySymbol } = order;
      return order.format === "pdf"
        ? buildCommissionLedgerPdf(commissions, periodLabel, currencySymbol, now)
        : buildCommissionLedgerXlsx(commissions, periodLabel, currencySymbol, now);
    }
    case "expenses": {
      const { expenses, periodLabel, currencySymbol } = order;
      return order.format === "pdf"
        ? buildExpensesReportPdf(expenses, periodLabel, currencySymbol, now)
        : buildExpensesReportXlsx(expenses, periodLabel, currencySymbol, now);
    }
  }
}

/**
 * The document as a plan the desktop host lays out itself, or null where the pages must build
 * its bytes: a workbook, or a sales report, whose plan with its tickets is salesDocumentPlan.ts's.
 */
export function documentPlanOf(order: DocumentOrder): DocumentPlan | null {
  if (order.format !== "pdf") return null;
  const now = new Date(order.generatedAt);
  switch (order.document) {
    case "sales":
      return null;
    case "ledger":
      return commissionLedgerPlan(order.commissions, order.periodLabel, order.currencySymbol, now);
    case "expenses":
      return expensesReportPlan(order.expenses, order.periodLabel, order.currencySymbol, now);
  }
}
