// Writes report workbooks: sheets of plain text and number cells, nothing else.

type ExcelJs = typeof import("exceljs");

/** A cell is text or a number; an empty row leaves a blank line. */
export type SheetCell = string | number;
export type SheetRow = readonly SheetCell[];

export interface SheetData {
  name: string;
  rows: readonly SheetRow[];
}

let excelModule: Promise<ExcelJs> | undefined;

/** ExcelJS is large, so it is loaded when the first workbook is built, not at start-up. */
function loadExcelJs(): Promise<ExcelJs> {
  // A failed load is forgotten, so the next report tries again.
  excelModule ??= import("exceljs").then(
    (mod) => (mod as unknown as { default?: ExcelJs }).default ?? mod,
    (error: unknown) => {
      excelModule = undefined;
      throw error;
    },
  );
  return excelModule;
}

/** The .xlsx bytes of a workbook with the given sheets, in order, each filled from A1. */
export async function buildWorkbook(sheets: readonly SheetData[]): Promise<Uint8Array> {
  const ExcelJS = await loadExcelJs();
  const workbook = new ExcelJS.Workbook();
  for (const sheet of sheets) {
    const worksheet = workbook.addWorksheet(sheet.name);
    sheet.rows.forEach((cells, r) => {
      if (cells.length === 0) return;
      const row = worksheet.getRow(r + 1);
      cells.forEach((value, c) => {
        // A plain string or number is stored as a string or number cell; ExcelJS
        // makes formulas only from formula objects, so "=SUM(A1)" stays text.
        row.getCell(c + 1).value = value;
      });
    });
  }
  return new Uint8Array(await workbook.xlsx.writeBuffer());
}
