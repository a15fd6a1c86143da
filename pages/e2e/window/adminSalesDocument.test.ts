// The Reports tab's sales PDF in the real window: written by the host, which reads and opens
// the period's tickets itself, so the ticket sold a moment ago comes back from the saved file
// with its number and the ₹ sign, in the host's embedded Noto fonts, and its party in the
// visitors-per-hour chart.

import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { openAdmin, openTab, waitForText } from "./adminSteps";
import { waitUntil, type WindowApp } from "./harness";
import {
  prepareTicket,
  screenshotFolder,
  startAtCounterPrintingToFile,
  type IssuedTicket,
} from "./ticketPrinter";

let app: WindowApp;
let sold: IssuedTicket;

beforeAll(async () => {
  app = await startAtCounterPrintingToFile();
  sold = await (await prepareTicket(app, 2)).confirm();
  await openAdmin(app);
  await openTab(app, "reports");
}, 120_000);

afterAll(async () => {
  await app?.stop();
});

const EXPORT = ".report-export-pdf";

async function exportReady(): Promise<void> {
  await waitUntil(
    "the export to end",
    async () => ((await app.findElements(".export-progress")).length === 0 ? true : undefined),
    60_000,
  );
}

describe("the sales report as PDF, written by the host", () => {
  test("a cancelled Save dialog saves nothing; the next one holds today's ticket", async () => {
    await waitForText(app, "#report-transactions-title", /\(1\)/);
    await app.click(await app.waitForElement(EXPORT));
    await app.cancelFileDialog();
    await exportReady();

    const target = join(app.folder, "sales today.pdf");
    await app.click(await app.waitForElement(EXPORT));
    await app.answerFileDialog(target);
    await waitUntil("the report on the disk", () => existsSync(target), 30_000);
    await exportReady();
    expect(existsSync(`${target}.part`)).toBe(false);

    const text = execFileSync("pdftotext", ["-layout", "-enc", "UTF-8", target, "-"]).toString();
    expect(text).toContain("Ticket Sales Report");
    expect(text).toMatch(/Total Transactions\s+1\b/);
    expect(text).toContain("All Transactions");
    expect(text).toMatch(
      new RegExp(`${sold.number}\\s+\\d\\d/\\d\\d/\\d{4}\\s+\\d\\d:\\d\\d\\s+2\\s`),
    );
    expect(text).toContain(`₹${Number(sold.amount).toFixed(2)}`);
    expect(text).not.toContain("Rs.");
    // The party counted by the page, drawn by the host as the chart's busiest hour.
    expect(text).toContain("Visitors per Hour");
    expect(text).toMatch(/Busiest hour: \d\d:00\u2013\d\d:00, 2 persons/);
    const fonts = execFileSync("pdffonts", [target]).toString();
    expect(fonts).toMatch(/Noto/);
    expect(fonts).not.toMatch(/Helvetica/);
    // Page 1 at 80 dpi beside the screenshots, for a person to look at.
    mkdirSync(screenshotFolder, { recursive: true });
    execFileSync("pdftoppm", [
      "-png",
      "-r",
      "80",
      "-singlefile",
      target,
      join(screenshotFolder, "window-sales-report"),
    ]);
  }, 120_000);
});
