// The ticket as the receipt printer gets it: Chromium prints the ticket document to a PDF
// on the 2-inch roll with 48 mm printable, and the text read back from the PDF shows how
// the gate attendant sees it.

import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Browser } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { buildTicketDocument } from "../../src/printing/ticketDocument";
import type { TicketPrintData } from "../../src/printing/ticketPrintData";
import { defaultSettings } from "../../src/store/settings";
import { launchChromium } from "./chromium";

const folder = fileURLToPath(new URL("../../test-results/screenshots/", import.meta.url));
/** The roll is 2 inches wide; printers leave 48 mm of it to print on. */
const PAPER_WIDTH = "2in";
const SIDE_MARGIN = "1.4mm";

let browser: Browser;
beforeAll(async () => {
  mkdirSync(folder, { recursive: true });
  browser = await launchChromium();
});
afterAll(async () => {
  await browser?.close();
});

const ticket = (number: string): TicketPrintData => ({
  number,
  member_count: 5,
  total_price: 420,
  member_price: 100,
  date: "15/12/2026",
  time: "10:11:12",
  payment_method: "upi",
  member_mode: "male_female_child",
  male_count: 2,
  male_price: 100,
  female_count: 1,
  female_price: 120,
  child_count: 2,
  child_price: 50,
});

/** Prints the document to a PDF on the roll and returns the PDF's text, laid out. */
async function printedText(html: string, name: string): Promise<string> {
  const page = await browser.newPage();
  try {
    await page.setContent(html, { waitUntil: "load" });
    await page.emulateMedia({ media: "print" });
    const pdf = await page.pdf({
      width: PAPER_WIDTH,
      height: "170mm",
      margin: { left: SIDE_MARGIN, right: SIDE_MARGIN },
      printBackground: true,
    });
    const file = `${folder}${name}.pdf`;
    writeFileSync(file, pdf);
    execFileSync("pdftoppm", ["-png", "-r", "200", "-singlefile", file, `${folder}${name}`]);
    return execFileSync("pdftotext", ["-layout", file, "-"]).toString();
  } finally {
    await page.close();
  }
}

describe("the ticket on the 2-inch roll", () => {
  it.each([
    ["20261215-ZUVO-001", "ticket-paper-001"],
    ["20261215-ZUVO-1234", "ticket-paper-1234"],
  ])("prints %s whole on one line under its label", async (number, name) => {
    const text = await printedText(buildTicketDocument(ticket(number), defaultSettings), name);
    const lines = text.split("\n").map((line) => line.trim());
    const serialLine = lines.findIndex((line) => line.includes(number));
    expect(serialLine, text).toBeGreaterThan(0);
    expect(lines[serialLine]).toBe(number);
    expect(lines[serialLine - 1]).toBe("TICKET NO.");
    // The rest of the ticket is still there, below the number.
    expect(lines.slice(serialLine)).toEqual(
      expect.arrayContaining([expect.stringMatching(/^DATE\s+15\/12\/2026$/)]),
    );
  });
});
