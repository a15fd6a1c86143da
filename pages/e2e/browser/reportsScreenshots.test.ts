// Pictures of the Reports and Backup tabs holding a day of sales and two backups, in a
// wide and a narrow window, written to test-results/screenshots for a person to look at.

import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { beforeAll, describe, it } from "vitest";
import { openTab } from "./adminSteps";
import { usePagesBrowser } from "./fixture";
import { watchPrinting } from "./printWatch";
import { dayOfSales } from "./reportSteps";

const { base, open } = usePagesBrowser();
const folder = fileURLToPath(new URL("../../test-results/screenshots/", import.meta.url));

beforeAll(() => {
  mkdirSync(folder, { recursive: true });
});

describe("Reports and Backup screenshots", () => {
  it.each([
    ["wide", 1280, 900],
    ["narrow", 390, 844],
  ])("%s", async (name, width, height) => {
    const { page, context } = await open(width, height);
    await watchPrinting(context);
    await dayOfSales(page, base, [2, 1, 3]);
    await page.getByRole("heading", { name: "All Transactions (3)" }).waitFor();
    await page.locator(".ticket-number").nth(2).waitFor();
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({
      path: `${folder}reports-${name}.png`,
      fullPage: true,
      animations: "disabled",
    });
    await openTab(page, "Backup");
    for (const listed of [1, 2]) {
      await page.getByRole("button", { name: "Backup Now" }).click();
      await page.getByText(`Backup created — ${listed} backup(s) stored.`).waitFor();
    }
    await page
      .getByRole("button", { name: /^Restore / })
      .nth(1)
      .click();
    await page.getByText(/\(3 transactions\)/).waitFor();
    await page.screenshot({
      path: `${folder}backup-${name}.png`,
      fullPage: true,
      animations: "disabled",
    });
    await context.close();
  });
});
