// Writes report workbooks: sheets of plain text and number cells, nothing else.

import { WorkbookWriter, type SheetRows } from "./xlsxWriter";

export type { SheetCell, SheetRow, SheetRows } from "./xlsxWriter";

export interface SheetData {
  name: string;
  /** The rows, or a source that gives them as they are made (a year of tickets). */
  rows: SheetRows;
}

/** The .xlsx bytes of a workbook with the given sheets, in order, each filled from A1. */
export async function buildWorkbook(
  sheets: readonly SheetData[],
  now: Date = new Date(),
): Promise<Uint8Array> {
  const writer = new WorkbookWriter(now);
  for (const sheet of sheets) await writer.addSheet(sheet.name, sheet.rows);
  return writer.finish();
}
