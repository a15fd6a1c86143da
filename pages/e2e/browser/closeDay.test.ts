// Closing the day at the counter, by the labels an operator sees: a day of cash and UPI
// tickets, a commission paid from the drawer and an expense paid otherwise, the cash count
// with its live figures, the Z report on the ticket printer, and a closed day that sells
// nothing until an admin reopens it in the Reports tab. Pictures go to
// test-results/screenshots.

import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";
import { firstSignIn, openTab } from "./adminSteps";
import { usePagesBrowser } from "./fixture";
import { printCalls, watchPrinting } from "./printWatch";
import { readStoredRecords, seedOldSettings } from "./storeReader";

const { base, open } = usePagesBrowser();
const folder = fileURLToPath(new URL("../../test-results/screenshots/", import.meta.url));

beforeAll(() => {
  mkdirSync(folder, { recursive: true });
});

async function sell(page: Page, persons: number, pay: "C" | "U"): Promise<void> {
  const printed = (await printCalls(page)).length;
  await page.locator("#main-content").focus();
  await page.keyboard.press(String(persons));
  await page.keyboard.press(pay);
  await page.keyboard.press("Enter");
  const dialog = page.getByRole("dialog", { name: "Confirm & Print" });
  await dialog.getByRole("button", { name: /^Confirm and print ticket/ }).click();
  await expect.poll(async () => (await printCalls(page)).length).toBe(printed + 1);
  await dialog.waitFor({ state: "detached" });
}

async function addCommission(page: Page, amount: string) {
  await page.getByRole("button", { name: "Expand commission section" }).click();
  await page.getByLabel("Commission recipient name").fill("Ravi Guide");
  await page.getByLabel("Commission recipient phone number (10 digits)").fill("9876543210");
  await page.getByLabel("Commission amount in ₹").fill(amount);
  expect(await page.getByLabel("Commission paid from the drawer").isChecked()).toBe(true);
  await page.getByRole("button", { name: "Add commission entry" }).click();
}

async function addExpenseNotFromDrawer(page: Page, amount: string) {
  await page.getByRole("button", { name: "Expand expenses section" }).click();
  await page.getByLabel("Expense description (required)").fill("Printer roll, paid by UPI");
  await page.getByLabel("Expense amount").fill(amount);
  await page.getByLabel("Expense paid from the drawer").uncheck();
  await page.getByRole("button", { name: "Add expense entry" }).click();
}

const figure = (page: Page, name: string) =>
  page
    .getByRole("dialog", { name: "Close Day — Cash Count" })
    .locator(".cash-figures > div")
    .filter({ has: page.getByText(name, { exact: true }) })
    .locator("dd");

describe("closing the day", () => {
  it("counts the drawer, records the close, prints the Z report and stops sales until reopened", async () => {
    const { page, context, errors } = await open(1280, 1600);
    await watchPrinting(context);
    await seedOldSettings(context, { member_mode: "members", member_price: 100 });
    await page.goto(base + "/");
    await page.getByRole("heading", { name: "Today's Tickets" }).waitFor();

    await sell(page, 3, "C"); // ₹300 cash
    await sell(page, 2, "C"); // ₹200 cash
    await sell(page, 1, "U"); // ₹100 UPI
    await addCommission(page, "50");
    await addExpenseNotFromDrawer(page, "30");

    await page.getByRole("button", { name: "Close Day" }).click();
    const dialog = page.getByRole("dialog", { name: "Close Day — Cash Count" });
    await dialog.waitFor();
    // No close before: the day opened with no float. 0 + 500 − 50 = 450 expected.
    expect(await dialog.getByLabel("Opening float").inputValue()).toBe("0");
    await expect.poll(() => figure(page, "Expected").textContent()).toBe("₹450.00");

    await dialog.getByLabel("Notes of ₹200", { exact: true }).fill("2");
    await expect.poll(() => figure(page, "Counted").textContent()).toBe("₹400.00");
    await expect.poll(() => figure(page, "Difference").textContent()).toBe("-₹50.00");
    await dialog.getByLabel("Coins of ₹20", { exact: true }).fill("2");
    await dialog.getByLabel("Coins of ₹5", { exact: true }).fill("1");
    await dialog.getByLabel("Opening float").fill("100");
    // 100 + 500 − 50 = 550 expected; 445 counted.
    await expect.poll(() => figure(page, "Expected").textContent()).toBe("₹550.00");
    await expect.poll(() => figure(page, "Difference").textContent()).toBe("-₹105.00");
    await dialog.getByLabel("Notes of ₹100", { exact: true }).fill("1");
    await dialog.getByLabel("Notes of ₹10", { exact: true }).fill("x");
    await dialog.getByText("The count of notes of ₹10 must be a whole number").waitFor();
    expect(await dialog.getByRole("button", { name: "Close Day" }).isDisabled()).toBe(true);
    await dialog.getByLabel("Notes of ₹10", { exact: true }).fill("");
    await dialog.getByLabel("Float left for tomorrow").fill("200");
    await expect.poll(() => figure(page, "Difference").textContent()).toBe("-₹5.00");
    await dialog.screenshot({ path: `${folder}close-day-cash-count.png` });

    const printed = (await printCalls(page)).length;
    await dialog.getByRole("button", { name: "Close Day" }).click();
    await dialog.waitFor({ state: "detached" });
    await expect.poll(async () => (await printCalls(page)).length).toBe(printed + 1);
    // The report's lines as label | value, as the roll prints them side by side.
    const report = await page
      .locator("#__ticket_print_frame__")
      .evaluate((el: HTMLIFrameElement) =>
        [
          el.contentDocument?.querySelector("h1")?.textContent ?? "",
          ...Array.from(el.contentDocument?.querySelectorAll(".r") ?? [], (row) =>
            Array.from(row.children, (cell) => cell.textContent).join(" | "),
          ),
        ].join("\n"),
      );
    for (const line of [
      "Z REPORT",
      "Tickets | 3",
      "Persons | 6",
      "Members | 6",
      "Cash (2) | ₹500.00",
      "UPI (1) | ₹100.00",
      "Reprints | 0",
      "Commissions | ₹50.00",
      "Expenses | ₹30.00",
      "Opening float | ₹100.00",
      "Expected | ₹550.00",
      "Counted | ₹545.00",
      "Difference | -₹5.00",
      "Float left for tomorrow | ₹200.00",
      "Note ₹200 × 2 | ₹400.00",
    ]) {
      expect(report).toContain(line);
    }
    const html = await page
      .locator("#__ticket_print_frame__")
      .evaluate((el: HTMLIFrameElement) => el.contentDocument?.documentElement.outerHTML ?? "");
    const paper = await context.newPage();
    await paper.setViewportSize({ width: 192, height: 1200 });
    await paper.emulateMedia({ media: "print" });
    await paper.setContent(`<!DOCTYPE html>${html}`, { waitUntil: "load" });
    await paper.locator(".z").screenshot({ path: `${folder}z-report.png` });
    await paper.close();

    await page
      .getByRole("status")
      .filter({ hasText: /^Day closed at \d{2}:\d{2}/ })
      .waitFor();
    const stored = await readStoredRecords(page);
    expect(stored.closes).toHaveLength(1);
    expect(stored.closes[0]).toMatchObject({
      counts: { note200: 2, note100: 1, coin20: 2, coin5: 1 },
      opening_float: 100,
      float_left: 200,
      expected: 550,
      counted: 545,
      difference: -5,
      counter: "Counter",
    });
    expect(stored.expenses[0]?.from_drawer).toBe(false);
    expect(stored.commissions[0]?.from_drawer).toBe(true);

    // The closed day's panel says so, and a party counted cannot be confirmed.
    await page.getByText("The day is closed with the cash counted").waitFor();
    await page.locator("#main-content").focus();
    await page.keyboard.press("1");
    await page.keyboard.press("Enter");
    const generate = page.getByRole("button", {
      name: "The day is closed: no tickets until an admin reopens it",
    });
    expect(await generate.isDisabled()).toBe(true);
    expect(await page.getByRole("dialog", { name: "Confirm & Print" }).count()).toBe(0);
    expect((await readStoredRecords(page)).transactions).toHaveLength(3);

    // The admin reopens the day from the Reports tab; the counter sells again and the next
    // count opens with the float the close left.
    await firstSignIn(page, base);
    await openTab(page, "Reports");
    const closes = page.getByRole("table", { name: "Day closes" });
    await closes.getByRole("cell", { name: "-₹5.00" }).waitFor();
    await closes.getByRole("button", { name: /^Reopen day / }).click();
    await closes.getByRole("cell", { name: /^Reopened / }).waitFor();
    await page.screenshot({ path: `${folder}reports-day-closes.png`, fullPage: true });
    expect((await readStoredRecords(page)).reopens).toHaveLength(1);

    await page.goto(base + "/");
    await page.getByRole("heading", { name: "Today's Tickets" }).waitFor();
    await sell(page, 1, "C");
    await page.getByRole("button", { name: "Close Day" }).click();
    await page.getByRole("dialog", { name: "Close Day — Cash Count" }).waitFor();
    expect(await page.getByLabel("Opening float").inputValue()).toBe("200");
    expect(errors).toEqual([]);
  });
});
