import { describe, expect, it } from "vitest";
import { PdfReport, type PdfColumn } from "./pdfReport";
import { pdfWords, type PdfWord } from "../testing/reportReadBack";

const columns: PdfColumn[] = [
  { title: "Ticket", x: 40 },
  { title: "Payment", x: 105 },
  { title: "Amount", x: 170 },
];

/** The words of the table's rows, after its heading and header bar. */
async function tableOf(rows: readonly (readonly string[])[]): Promise<PdfWord[]> {
  const pdf = await PdfReport.create();
  pdf.heading("All Transactions");
  pdf.tableHead(columns, 8);
  for (const cells of rows) pdf.tableRow(columns, cells);
  const words = pdfWords(pdf.bytes());
  return words.slice(words.findIndex((w) => w.text === "Amount") + 1);
}

describe("table rows written into the page's content stream", () => {
  it.each([
    ["parentheses", "UPI (ref)", ["UPI", "(ref)"]],
    ["a backslash", "a\\b", ["a\\b"]],
    ["an unbalanced parenthesis", "Cash )(", ["Cash", ")("]],
    ["Latin-1 letters", "Café Müller", ["Café", "Müller"]],
    ["a line break, shown as a space", "two\nlines", ["two", "lines"]],
  ])("keep %s as written", async (_, cell, expected) => {
    const words = await tableOf([["20260110-ZUVO-001", cell, "Rs.1.00"]]);
    expect(words.map((w) => w.text)).toEqual(["20260110-ZUVO-001", ...expected, "Rs.1.00"]);
  });

  it("centres each cell on its column", async () => {
    const words = await tableOf([
      ["20260110-ZUVO-001", "Cash", "Rs.250.00"],
      ["7", "UPI", "Rs.5.00"],
    ]);
    const cells = words;
    expect(cells).toHaveLength(6);
    cells.forEach((word, i) => {
      const column = columns[i % 3]!;
      expect((word.left + word.right) / 2).toBeCloseTo(column.x, 0);
    });
    // The second row sits one row height (7 mm) below the first.
    expect(cells[3]!.top - cells[0]!.top).toBeCloseTo(7, 1);
  });

  it("goes on to a new page past the bottom margin, every row kept once in order", async () => {
    const rows = Array.from({ length: 50 }, (_, i) => [`T-${i + 1}`, "Cash", "Rs.1.00"]);
    const words = await tableOf(rows);
    const tickets = words.filter((w) => w.text.startsWith("T-"));
    expect(tickets.map((w) => w.text)).toEqual(rows.map((r) => r[0]));
    const pages = new Set(tickets.map((w) => w.page));
    expect([...pages]).toEqual([1, 2]);
    const lastOnFirst = tickets.filter((w) => w.page === 1).at(-1)!;
    const firstOnSecond = tickets.find((w) => w.page === 2)!;
    expect(lastOnFirst.bottom).toBeLessThan(285);
    expect(firstOnSecond.top).toBeLessThan(30);
  });
});
