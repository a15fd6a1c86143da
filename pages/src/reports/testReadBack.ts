// Reads finished report documents back the way a person would see them: the PDF
// through poppler's pdftotext, the workbook through ExcelJS.

import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import ExcelJS from "exceljs";

/** The text of each page of a PDF, laid out as pdftotext -layout sees it. */
export function pdfPages(bytes: Uint8Array): string[] {
  const dir = mkdtempSync(join(tmpdir(), "duzov-report-"));
  try {
    const file = join(dir, "report.pdf");
    writeFileSync(file, bytes);
    const text = execFileSync("pdftotext", ["-layout", file, "-"], { encoding: "utf8" });
    // pdftotext ends every page with a form feed.
    return text.split("\f").slice(0, -1);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/** The lines of a page with runs of spaces squeezed, so columns compare simply. */
export function squeezedLines(page: string): string[] {
  return page
    .split("\n")
    .map((line) => line.trim().replace(/ {2,}/g, " | "))
    .filter((line) => line !== "");
}

export type ReadCell = string | number | null;

export interface ReadSheet {
  name: string;
  rows: ReadCell[][];
  /** Any cell whose value is not a plain string, number or empty. */
  oddCells: string[];
}

export async function readWorkbook(bytes: Uint8Array): Promise<ReadSheet[]> {
  const workbook = new ExcelJS.Workbook();
  await workbook.xlsx.load(Buffer.from(bytes) as unknown as ArrayBuffer);
  return workbook.worksheets.map((sheet) => {
    const rows: ReadCell[][] = [];
    const oddCells: string[] = [];
    for (let r = 1; r <= sheet.rowCount; r++) {
      const row = sheet.getRow(r);
      const cells: ReadCell[] = [];
      for (let c = 1; c <= row.cellCount; c++) {
        const cell = row.getCell(c);
        const value = cell.value;
        if (typeof value === "string" || typeof value === "number" || value === null) {
          cells.push(value);
        } else {
          oddCells.push(`${cell.address}: ${JSON.stringify(value)}`);
          cells.push(null);
        }
        if (cell.type === ExcelJS.ValueType.Formula) oddCells.push(`${cell.address}: formula`);
      }
      rows.push(cells);
    }
    return { name: sheet.name, rows, oddCells };
  });
}
