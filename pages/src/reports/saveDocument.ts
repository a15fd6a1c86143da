// Saves a finished PDF or workbook under its report name and the local date.

import { platform } from "../platform";
import { localDateString } from "../store/calendar";
import { type DocumentPlan, layOutPlan } from "./documentPlan";
import { PdfReport } from "./pdfReport";
import { printPlannedPage } from "./printPage";
import { downloadBytes } from "./save";

const XLSX_MIME = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

/** The default file name: prefix, today's local date, extension. */
export function reportFileName(
  prefix: string,
  extension: "pdf" | "xlsx",
  now: Date = new Date(),
): string {
  return `${prefix}${localDateString(now)}.${extension}`;
}

/**
 * Saves the planned PDF: laid out by the desktop host; else printed here as a page, whose
 * engine shapes every script, or, where no page can be printed, by jsPDF and downloaded.
 */
export async function savePlannedPdf(plan: DocumentPlan, prefix: string): Promise<void> {
  const name = reportFileName(prefix, "pdf");
  const file = { name, filterName: "PDF Document", extension: "pdf" };
  await platform().savePlannedDocument(plan, file, async () => {
    if (printPlannedPage(plan, name)) return;
    const pdf = await PdfReport.create();
    layOutPlan(pdf, plan);
    pdf.doc.save(name);
  });
}

export async function saveXlsx(bytes: Uint8Array, prefix: string): Promise<void> {
  const name = reportFileName(prefix, "xlsx");
  const file = { name, filterName: "Excel Spreadsheet", extension: "xlsx" };
  await platform().saveFile(bytes, file, () => {
    downloadBytes(bytes, name, XLSX_MIME);
  });
}
