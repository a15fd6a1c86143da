// Saves a finished PDF or workbook under its report name and the local date.

import { localDateString } from "../store/calendar";
import type { PdfReport } from "./pdfReport";
import { downloadBytes, saveReportBytes } from "./save";

const XLSX_MIME = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

/** The default file name: prefix, today's local date, extension. */
export function reportFileName(
  prefix: string,
  extension: "pdf" | "xlsx",
  now: Date = new Date(),
): string {
  return `${prefix}${localDateString(now)}.${extension}`;
}

export async function savePdf(pdf: PdfReport, prefix: string): Promise<void> {
  const name = reportFileName(prefix, "pdf");
  await saveReportBytes(pdf.bytes(), name, "PDF Document", "pdf", () => {
    pdf.doc.save(name);
  });
}

export async function saveXlsx(bytes: Uint8Array, prefix: string): Promise<void> {
  const name = reportFileName(prefix, "xlsx");
  await saveReportBytes(bytes, name, "Excel Spreadsheet", "xlsx", () => {
    downloadBytes(bytes, name, XLSX_MIME);
  });
}
