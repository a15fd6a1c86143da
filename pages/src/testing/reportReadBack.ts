// Reads finished report documents back the way a person would see them: the PDF
// through poppler's pdftotext, the workbook through ExcelJS.

import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { inflateSync } from "node:zlib";
import { join } from "node:path";
import ExcelJS from "exceljs";

function pdftotext(bytes: Uint8Array, option: string): string {
  const dir = mkdtempSync(join(tmpdir(), "duzov-report-"));
  try {
    const file = join(dir, "report.pdf");
    writeFileSync(file, bytes);
    return execFileSync("pdftotext", [option, file, "-"], { encoding: "utf8" });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/** The text of each page of a PDF, laid out as pdftotext -layout sees it. */
export function pdfPages(bytes: Uint8Array): string[] {
  // pdftotext ends every page with a form feed.
  return pdftotext(bytes, "-layout").split("\f").slice(0, -1);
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

/** A word of a PDF as pdftotext places it, in millimetres from the page's top left. */
export interface PdfWord {
  page: number;
  text: string;
  left: number;
  right: number;
  top: number;
  bottom: number;
}

const MM_PER_POINT = 25.4 / 72;

export function pdfWords(bytes: Uint8Array): PdfWord[] {
  const html = pdftotext(bytes, "-bbox");
  const words: PdfWord[] = [];
  let page = 0;
  const pattern =
    /<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g;
  for (const match of html.matchAll(pattern)) {
    if (match[0] === "<page ") {
      page += 1;
      continue;
    }
    const [left, top, right, bottom] = [match[1], match[2], match[3], match[4]].map(
      (n) => Number(n) * MM_PER_POINT,
    );
    words.push({
      page,
      text: unescapeHtml(match[5]!),
      left: left!,
      right: right!,
      top: top!,
      bottom: bottom!,
    });
  }
  return words;
}

function unescapeHtml(text: string): string {
  return text
    .replace(/&lt;/g, "<")
    .replace(/&gt;/g, ">")
    .replace(/&quot;/g, '"')
    .replace(/&#39;/g, "'")
    .replace(/&amp;/g, "&");
}

/** The drawing operators of every page, inflated, as Latin-1 text. */
export function pdfContent(bytes: Uint8Array): string {
  const raw = Buffer.from(bytes).toString("latin1");
  const streams = [...raw.matchAll(/stream\r?\n([\s\S]*?)\r?\nendstream/g)].map((m) => {
    const data = Buffer.from(m[1]!, "latin1");
    try {
      return inflateSync(data).toString("latin1");
    } catch {
      return m[1]!;
    }
  });
  return streams.join("\n");
}
