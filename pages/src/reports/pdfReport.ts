// The page layout the three PDF reports share: a cursor moving down A4 pages in
// millimetres, with the title block, headings, tables and total bars.

import type { jsPDF } from "jspdf";
import { generatedLine } from "./text";

let jsPdfModule: Promise<typeof import("jspdf")> | undefined;

/** jsPDF is large, so it is loaded when the first PDF is built, not at start-up. */
function loadJsPdf(): Promise<typeof import("jspdf")> {
  // A failed load is forgotten, so the next report tries again.
  jsPdfModule ??= import("jspdf").catch((error: unknown) => {
    jsPdfModule = undefined;
    throw error;
  });
  return jsPdfModule;
}

/** A table column: its title and the x its cells are centred on. */
export interface PdfColumn {
  title: string;
  x: number;
}

const LEFT = 14;
const RIGHT = 196;
const WIDTH = RIGHT - LEFT;
const ROW_HEIGHT = 7;
const TOP = 20;
const LAST_ROW_TOP = 270;
const BAR_GREY = 235;

export class PdfReport {
  /** The cursor: how far down the current page the next thing goes, in mm. */
  y = TOP;

  private constructor(readonly doc: jsPDF) {}

  static async create(): Promise<PdfReport> {
    const { jsPDF } = await loadJsPdf();
    // Compressed page streams make a year's report a tenth of the size to hand over and store.
    return new PdfReport(
      new jsPDF({ orientation: "portrait", unit: "mm", format: "a4", compress: true }),
    );
  }

  bytes(): Uint8Array {
    return new Uint8Array(this.doc.output("arraybuffer"));
  }

  private font(style: "normal" | "bold", size: number, grey: number): void {
    this.doc.setFont("helvetica", style);
    this.doc.setFontSize(size);
    this.doc.setTextColor(grey);
  }

  private newPage(): void {
    this.doc.addPage();
    this.y = TOP;
  }

  titleBlock(title: string, periodLabel: string, now: Date = new Date()): void {
    this.y = TOP;
    this.font("bold", 20, 30);
    this.doc.text(title, 105, this.y, { align: "center" });
    this.y += 9;
    this.font("normal", 10, 110);
    this.doc.text("Period: " + periodLabel, 105, this.y, { align: "center" });
    this.y += 5;
    this.doc.text(generatedLine(now), 105, this.y, { align: "center" });
    this.y += 12;
  }

  /** Starts a new page first when the cursor is past the threshold. */
  sectionBreak(threshold: number): void {
    if (this.y > threshold) this.newPage();
  }

  heading(text: string): void {
    this.font("bold", 13, 40);
    this.doc.text(text, LEFT, this.y);
    this.y += 7;
  }

  /** One summary line: label on the left, value on the right. */
  summaryLine(label: string, value: string): void {
    this.font("normal", 9.5, 60);
    this.doc.text(label, 18, this.y);
    this.doc.text(value, RIGHT, this.y, { align: "right" });
    this.y += 6;
  }

  private bar(): void {
    this.doc.setFillColor(BAR_GREY, BAR_GREY, BAR_GREY);
    this.doc.rect(LEFT, this.y, WIDTH, ROW_HEIGHT, "F");
    this.font("bold", 9, 50);
  }

  /**
   * A table: header bar, then one row per entry. Rows continue on a new page past
   * the bottom margin; the header is not repeated there.
   */
  table(columns: readonly PdfColumn[], bodySize: number, rows: Iterable<readonly string[]>): void {
    this.tableHead(columns, bodySize);
    for (const cells of rows) this.tableRow(columns, cells);
  }

  /** A table's header bar; then the body font, for the rows that follow. */
  tableHead(columns: readonly PdfColumn[], bodySize: number): void {
    this.bar();
    for (const column of columns) {
      this.doc.text(column.title, column.x, this.y + ROW_HEIGHT / 2, {
        align: "center",
        baseline: "middle",
      });
    }
    this.y += ROW_HEIGHT;
    this.font("normal", bodySize, 70);
  }

  /** One row of the table begun by tableHead, on a new page past the bottom margin. */
  tableRow(columns: readonly PdfColumn[], cells: readonly string[]): void {
    if (this.y > LAST_ROW_TOP) this.newPage();
    const middle = this.y + ROW_HEIGHT / 2;
    cells.forEach((cell, i) => {
      const column = columns[i];
      if (column) this.doc.text(cell, column.x, middle, { align: "center", baseline: "middle" });
    });
    this.y += ROW_HEIGHT;
    this.doc.setDrawColor(220);
    this.doc.line(LEFT, this.y, RIGHT, this.y);
  }

  totalBar(label: string, value: string): void {
    this.bar();
    const middle = this.y + ROW_HEIGHT / 2;
    this.doc.text(label, 18, middle, { baseline: "middle" });
    this.doc.text(value, RIGHT, middle, { align: "right", baseline: "middle" });
  }
}
