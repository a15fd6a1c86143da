// A report document as a plan: what it holds, in printed text, block by block. The desktop host
// lays a plan out itself (its command save_report_document, in fonts that hold every Indian
// script and the ₹ sign); layOutPlan lays the same plan out with jsPDF's standard font, whose
// text is pdfSafeText's. The host reads the same shape (host/core/documents/document_plan.hpp).

import type { PdfColumn, PdfReport } from "./pdfReport";
import { pdfSafeText } from "./text";

export interface PlanTable {
  columns: PdfColumn[];
  bodySize: number;
  rows: string[][];
}

export type PlanBlock =
  | { heading: string }
  | { summary: [string, string] }
  | { gap: number }
  | { sectionBreak: number }
  | { total: [string, string] }
  | { table: PlanTable };

export interface DocumentPlan {
  title: string;
  periodLabel: string;
  generatedLine: string;
  blocks: PlanBlock[];
}

/** The plan laid out on jsPDF's pages, every text as its standard font can show it. */
export function layOutPlan(pdf: PdfReport, plan: DocumentPlan): void {
  pdf.titleLines(
    pdfSafeText(plan.title),
    pdfSafeText(plan.periodLabel),
    pdfSafeText(plan.generatedLine),
  );
  for (const block of plan.blocks) {
    if ("heading" in block) pdf.heading(pdfSafeText(block.heading));
    else if ("summary" in block) pdf.summaryLine(...safePair(block.summary));
    else if ("total" in block) pdf.totalBar(...safePair(block.total));
    else if ("gap" in block) pdf.y += block.gap;
    else if ("sectionBreak" in block) pdf.sectionBreak(block.sectionBreak);
    else {
      const { columns, bodySize, rows } = block.table;
      pdf.table(
        columns.map((c) => ({ title: pdfSafeText(c.title), x: c.x })),
        bodySize,
        rows.map((row) => row.map(pdfSafeText)),
      );
    }
  }
}

function safePair([label, value]: [string, string]): [string, string] {
  return [pdfSafeText(label), pdfSafeText(value)];
}
