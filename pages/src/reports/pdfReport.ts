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

/** jsPDF's writer into the current page's content stream, left out of its types. */
interface ContentStream {
  write(operators: string): void;
}

/** A number in a content stream: at most three decimals, no exponent. */
function pdfNumber(value: number): string {
  return String(Math.round(value * 1000) / 1000);
}

/** A PDF string literal's inside: Latin-1 text with its delimiters escaped, no line breaks. */
function pdfString(text: string): string {
  return text.replace(/[\\()]/g, "\\$&").replace(/[\r\n\t\f\b]/g, " ");
}

export class PdfReport {
  /** The cursor: how far down the current page the next thing goes, in mm. */
  y = TOP;

  /** Widths of the Latin-1 characters in the table body's font, in units of the font size. */
  private charWidths: number[] = [];

  /** The width of a body cell's text, as jsPDF measures it, from the table of widths. */
  private unitWidth(text: string): number {
    let width = 0;
    for (let i = 0; i < text.length; i++) width += this.charWidths[text.charCodeAt(i)] ?? 0;
    return width;
  }

  /** The table body's font, as tableHead set it for the rows that follow. */
  private body = { fontKey: "F1", size: 8, colour: "0 g" };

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
    this.titleLines(title, periodLabel, generatedLine(now));
  }

  /** The title block with its "Generated: " line as given. */
  titleLines(title: string, periodLabel: string, generated: string): void {
    this.y = TOP;
    this.font("bold", 20, 30);
    this.doc.text(title, 105, this.y, { align: "center" });
    this.y += 9;
    this.font("normal", 10, 110);
    this.doc.text("Period: " + periodLabel, 105, this.y, { align: "center" });
    this.y += 5;
    this.doc.text(generated, 105, this.y, { align: "center" });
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
    this.doc.setDrawColor(220);
    this.body = {
      // jsPDF's types call the font key a number; it is the resource name, as "F1".
      fontKey: String(this.doc.getFont().id),
      size: bodySize,
      colour: `${pdfNumber(70 / 255)} g`,
    };
    // jsPDF measures a string through its text plugins each time; a row measures five.
    this.charWidths = Array.from({ length: 256 }, (_, code) =>
      this.doc.getStringUnitWidth(String.fromCharCode(code)),
    );
  }

  /**
   * One row of the table begun by tableHead, on a new page past the bottom margin.
   * A year's report has a hundred thousand of these, so the row goes into the page's
   * content stream as one text object of its own, with the same font, colour and
   * places jsPDF's text() would give each cell, but without its per-call work.
   */
  tableRow(columns: readonly PdfColumn[], cells: readonly string[]): void {
    if (this.y > LAST_ROW_TOP) this.newPage();
    const { doc, body } = this;
    const k = doc.internal.scaleFactor;
    const top = doc.internal.pageSize.getHeight();
    // jsPDF's "middle" baseline: half the font's height down, less the line gap below it.
    const height = body.size / k;
    const baseline = (top - (this.y + ROW_HEIGHT / 2 + height / 2 - height * 0.15)) * k;
    let text = `BT\n/${body.fontKey} ${body.size} Tf\n${body.colour}\n`;
    let lastX = 0;
    let lastY = 0;
    cells.forEach((cell, i) => {
      const column = columns[i];
      if (!column) return;
      const x = (column.x - (this.unitWidth(cell) * body.size) / k / 2) * k;
      // Td moves from the previous cell's start, so each cell is placed relative to it.
      text += `${pdfNumber(x - lastX)} ${pdfNumber(baseline - lastY)} Td\n(${pdfString(cell)}) Tj\n`;
      lastX = x;
      lastY = baseline;
    });
    this.y += ROW_HEIGHT;
    const rule = (top - this.y) * k;
    text += `ET\n${pdfNumber(LEFT * k)} ${pdfNumber(rule)} m\n${pdfNumber(RIGHT * k)} ${pdfNumber(rule)} l\nS`;
    (doc.internal as unknown as ContentStream).write(text);
  }

  totalBar(label: string, value: string): void {
    this.bar();
    const middle = this.y + ROW_HEIGHT / 2;
    this.doc.text(label, 18, middle, { baseline: "middle" });
    this.doc.text(value, RIGHT, middle, { align: "right", baseline: "middle" });
  }
}
