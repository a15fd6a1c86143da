// Today's report from the counter in the real window: the day summary's PDF goes through
// the host's Save dialog, answered here, and lands on the disk as a readable PDF.

import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { start, waitUntil, type WindowApp } from "./harness";
import { acceptDefaultFolders } from "./ticketPrinter";

let app: WindowApp;

beforeAll(async () => {
  app = await start();
  // A first start asks for the folders; the defaults serve.
  await acceptDefaultFolders(app);
});

afterAll(async () => {
  await app?.stop();
});

const screenshots = fileURLToPath(new URL("../../test-results/screenshots/", import.meta.url));

async function button(label: string) {
  return app.waitForElement(`button[aria-label="${label}"]`);
}

describe("today's report in the window", () => {
  test("the Save dialog, answered, leaves today's report PDF on the disk", async () => {
    await app.click(await button("Increase Members count"));
    await app.click(await button("Increase Members count"));
    await app.click(await button("Generate and print ticket for 2 persons"));
    await app.click(await app.waitForElement('button[aria-label^="Confirm and print ticket"]'));
    const number = await app.text(await app.waitForElement(".success-number"));

    await app.click(await button("Expand expenses section"));
    await app.sendKeys(
      await app.waitForElement('input[aria-label="Expense description (required)"]'),
      "Drinking water",
    );
    await app.sendKeys(await app.waitForElement('input[aria-label="Expense amount"]'), "35.50");
    await app.click(await button("Add expense entry"));
    await waitUntil("the summary to count the expense", async () =>
      (await app.text(await app.waitForElement(".day-chip-expense dd"))) === "-₹35.50"
        ? true
        : undefined,
    );

    mkdirSync(screenshots, { recursive: true });
    await app.screenshot(join(screenshots, "window-counter-day.png"));

    const target = join(app.folder, "today's report.pdf");
    await app.click(await button("Download today's report as PDF"));
    await app.answerFileDialog(target);
    await waitUntil("the report on the disk", () => existsSync(target));
    // Written whole before the call answers: the buttons come back once it has.
    await waitUntil("the export to end", async () =>
      (await app.text(await button("Download today's report as PDF"))) === "PDF" ? true : undefined,
    );

    const text = execFileSync("pdftotext", ["-layout", target, "-"]).toString();
    expect(text).toContain("Ticket Sales Report");
    expect(text).toContain("Period: Today");
    expect(text).toContain(number);
    // Written by the host in its own fonts, which have the ₹ sign.
    expect(text).toMatch(/Expenses\s+\(1 entry\)\s+-₹35\.50/);
    expect(text).toMatch(/Net Revenue\s+₹164\.50/);
  });
});
