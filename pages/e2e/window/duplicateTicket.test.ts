// A reprint in the real window: "Reprint" on a line of today's tickets prints the same
// ticket through the chosen printer (GTK's "Print to File" on the 58 mm roll), marked
// DUPLICATE with the moment of the reprint, read back from the PDF with pdftotext.

import { rmSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, expect, test } from "vitest";
import { waitForText } from "./adminSteps";
import { waitUntil, type WindowApp } from "./harness";
import {
  startAtCounterPrintingToFile,
  pdfPageSizeMm,
  pdfText,
  prepareTicket,
  printTicketsTo,
  screenshotFolder,
  waitForPdf,
} from "./ticketPrinter";

let app: WindowApp;

beforeAll(async () => {
  app = await startAtCounterPrintingToFile();
});

afterAll(async () => {
  await app?.stop();
});

test("Reprint prints the same number on the roll, marked DUPLICATE, and the record says so", async () => {
  const sold = join(app.folder, "sold.pdf");
  printTicketsTo(app, sold);
  const ticket = await (await prepareTicket(app, 3)).confirm();
  await waitForPdf(sold);
  const original = pdfText(sold);
  expect(original).toContain(ticket.number);
  expect(original).not.toContain("DUPLICATE");

  const duplicate = join(app.folder, "duplicate.pdf");
  rmSync(duplicate, { force: true });
  printTicketsTo(app, duplicate);
  const reprint = `li[aria-label="Ticket ${ticket.number}"] .todays-ticket-actions button:first-child`;
  // Read from the page: WebDriver reads a button at the edge of the view empty for a moment.
  await waitForText(app, reprint, "Reprint");
  await app.click(await app.waitForElement(reprint));
  await waitForPdf(duplicate);

  const text = pdfText(duplicate);
  const lines = text
    .split("\n")
    .map((l) => l.trim())
    .filter((l) => l !== "");
  // DUPLICATE stands first, above the venue's header, then the moment of the reprint. Its
  // letters are spaced out on the ticket, and pdftotext keeps the gaps.
  expect(lines[0]?.replaceAll(" ", "")).toBe("DUPLICATE");
  // On the 48 mm the time may wrap under the date.
  expect(`${lines[1]} ${lines[2]}`).toMatch(/^Reprinted \d{2}\/\d{2}\/\d{4} \d{2}:\d{2}:\d{2}/);
  expect(text).toContain(ticket.number);
  expect(text).toContain(ticket.amount);
  expect(pdfPageSizeMm(duplicate)).toMatchObject({ pages: 1 });
  expect(pdfPageSizeMm(duplicate).width).toBeCloseTo(58, 0);

  await waitUntil("the reprint to be counted apart", async () => {
    const tiles = await app.executeScript<string[]>(
      "return [...document.querySelectorAll('.day-tile')].map((t) => t.textContent);",
    );
    return tiles.includes("Reprints1") && tiles.includes("Tickets1") ? true : undefined;
  });
  await app.screenshot(join(screenshotFolder, "window-duplicate-reprinted.png"));
});
