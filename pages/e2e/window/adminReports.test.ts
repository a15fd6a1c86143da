// The Reports tab in the real window: a year's PDF built off the page's thread while a
// ticket is sold at the counter, then saved through the host's Save dialog.

import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { goToAdmin, goToCounter, waitForText } from "./adminSteps";
import { waitUntil, type WindowApp } from "./harness";
import { closePrintDialog, fillYear, openFilled } from "./yearReport";

const TICKETS = 20_000;
const screenshots = fileURLToPath(new URL("../../test-results/screenshots/", import.meta.url));

let root: string;
let app: WindowApp;

beforeAll(async () => {
  root = mkdtempSync(join(tmpdir(), "duzov-year-report-"));
  await fillYear(join(root, "year"), TICKETS);
  app = await openFilled(join(root, "year"));
}, 600_000);

afterAll(async () => {
  await app?.stop();
  if (!root) return;
  try {
    rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  } catch (error) {
    // The web view's helper processes can still be writing their shader cache for a moment
    // after the program ends; a temporary folder left behind is not the test's failure.
    console.warn(`could not remove ${root}: ${String(error)}`);
  }
});

describe("a year's report in the window", () => {
  test("the PDF is built while a ticket is sold at the counter, then saved", async () => {
    await app.click(
      await waitUntil("the This Year pill", async () => {
        for (const pill of await app.findElements(".filter-pill")) {
          if ((await app.text(pill)) === "This Year") return pill;
        }
        return undefined;
      }),
    );
    // The filled store holds no day totals: the first reading of the year works them out.
    await waitForText(app, "#report-breakdown-title", /^Monthly Analysis/i, 300_000);
    const inYear = Number(
      /\((\d+)\)/.exec(await app.text(await app.findElement("#report-transactions-title")))![1],
    );
    expect(inYear).toBeGreaterThan(0);
    // The year's visitors per hour: every ticket read through the host, drawn in the web view.
    await waitForText(
      app,
      ".visitors-busiest",
      /^Busiest hour: \d\d:00\u2013\d\d:00, \d+ persons$/,
      300_000,
    );
    await app.waitForElement(".visitors-chart canvas");
    await app.executeScript(
      `document.querySelector(".visitors-chart").scrollIntoView({ block: "center" });`,
    );
    mkdirSync(screenshots, { recursive: true });
    await app.screenshot(join(screenshots, "window-visitors-per-hour.png"));

    await app.click(await app.waitForElement(".report-export-pdf"));
    await waitForText(app, ".export-progress-text", /^Building the PDF/);

    // The counter meanwhile: a ticket is issued and recorded.
    await goToCounter(app);
    const sold = await app.findElements(".success-number");
    await app.click(await app.waitForElement('button[aria-label="Increase Members count"]'));
    await app.click(await app.waitForElement('button[aria-label^="Generate and print ticket"]'));
    await app.click(await app.waitForElement('button[aria-label^="Confirm and print ticket"]'));
    expect(sold).toHaveLength(0);
    // Read once it shows a number: the banner can be drawn a moment before its text is.
    await waitForText(app, ".success-number", /^\d{8}-ZUVO-\d{3,}$/);

    await closePrintDialog(app);
    const target = join(app.folder, "year report.pdf");
    await app.answerFileDialog(target, 300_000);
    await waitUntil("the report on the disk", () => existsSync(target), 60_000);
    const text = execFileSync("pdftotext", ["-layout", target, "-"], {
      maxBuffer: 1 << 28,
    }).toString();
    expect(text).toContain("Period: This Year");
    expect(text).toMatch(new RegExp(`Total Transactions\\s+${inYear}\\b`));

    await goToAdmin(app);
    expect(await app.findElements(".export-progress")).toHaveLength(0);
  }, 600_000);
});
