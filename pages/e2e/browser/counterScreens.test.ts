// Pictures of the counter with its four panels filled for a day, in a wide and a narrow
// window, and of the page printed on the 80 mm roll, for a person to look at.

import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";
import { usePagesBrowser } from "./fixture";
import { watchPrinting } from "./printWatch";
import { seedOldSettings } from "./storeReader";

const { base, open } = usePagesBrowser();
const folder = fileURLToPath(new URL("../../test-results/screenshots/", import.meta.url));

beforeAll(() => {
  mkdirSync(folder, { recursive: true });
});

/** A morning at the counter: two tickets, two commissions, two expenses, both panels open. */
async function fillDay(page: Page) {
  for (const [adults, children] of [
    [2, 1],
    [1, 0],
  ] as const) {
    for (let i = 0; i < adults; i++)
      await page.getByRole("button", { name: "Increase Adults count" }).click();
    for (let i = 0; i < children; i++) {
      await page.getByRole("button", { name: "Increase Children count" }).click();
    }
    await page.getByRole("button", { name: /^Generate and print ticket for / }).click();
    await page.getByRole("button", { name: /^Confirm and print ticket/ }).click();
    await page.getByRole("dialog").waitFor({ state: "detached" });
  }
  await page.getByRole("button", { name: "Expand commission section" }).click();
  for (const [name, phone, amount, notes] of [
    ["Ravi Kumar", "9876543210", "150", "Tour group, gate 2"],
    ["Asha", "9123456780", "75", ""],
  ]) {
    await page.getByRole("combobox", { name: "Commission recipient name" }).fill(name!);
    await page.keyboard.press("Escape");
    await page.getByRole("textbox", { name: /phone number/ }).fill(phone!);
    await page.getByRole("textbox", { name: /^Commission amount/ }).fill(amount!);
    await page.getByRole("textbox", { name: "Commission notes (optional)" }).fill(notes!);
    await page.getByRole("button", { name: "Add commission entry" }).click();
    await page.getByRole("button", { name: `Delete commission for ${name}` }).waitFor();
  }
  await page.getByRole("button", { name: "Expand expenses section" }).click();
  for (const [description, category, amount] of [
    ["Drinking water", "Supplies", "60"],
    ["Auto fare", "", "45.50"],
  ]) {
    await page.getByRole("textbox", { name: "Expense description (required)" }).fill(description!);
    await page.getByRole("textbox", { name: "Expense category (optional)" }).fill(category!);
    await page.getByRole("textbox", { name: "Expense amount" }).fill(amount!);
    await page.getByRole("button", { name: "Add expense entry" }).click();
    await page.getByRole("button", { name: `Delete expense: ${description}` }).waitFor();
  }
  await page.getByText("Today: ₹105.50 · 2 entries").waitFor();
  await page.getByText("Today: ₹225.00 · 2 entries").waitFor();
  await page.getByRole("button", { name: "Pay by UPI" }).click();
  await page.getByRole("button", { name: "Increase Adults count" }).click();
}

describe("screenshots of the counter's day", () => {
  it.each([
    ["wide", 1440, 1000],
    ["narrow", 390, 844],
  ])("counter with all four panels, %s", async (name, width, height) => {
    const { page, context, errors } = await open(width, height);
    await watchPrinting(context);
    await seedOldSettings(context, { member_mode: "adult_child" });
    await page.goto(base + "/");
    await page.getByRole("heading", { name: "Today's Summary" }).waitFor();
    await fillDay(page);
    // The suggestions open over the form, as the operator sees them while typing.
    await page.getByRole("combobox", { name: "Commission recipient name" }).focus();
    await page.getByRole("listbox", { name: "Name suggestions" }).waitFor();
    await page.waitForTimeout(600); // the tiles' fade-in
    await page.screenshot({ path: `${folder}counter-day-${name}.png`, fullPage: true });
    expect(errors).toEqual([]);
    await context.close();
  });

  it("the counter printed on the 80 mm roll", async () => {
    const { page, context, errors } = await open(1280, 900);
    await watchPrinting(context);
    await seedOldSettings(context, { member_mode: "adult_child" });
    await page.goto(base + "/");
    await page.getByRole("heading", { name: "Today's Summary" }).waitFor();
    await fillDay(page);
    await page.getByRole("button", { name: "Collapse expenses section" }).click();
    await page.emulateMedia({ media: "print" });
    const pdf = await page.pdf({ preferCSSPageSize: true, printBackground: false });
    const file = `${folder}counter-print-80mm.pdf`;
    writeFileSync(file, pdf);
    execFileSync("pdftoppm", [
      "-png",
      "-r",
      "110",
      "-f",
      "1",
      "-l",
      "2",
      file,
      `${folder}counter-print-80mm`,
    ]);
    const size = execFileSync("pdfinfo", [file]).toString();
    // 80 mm is 226.8 points (Chromium rounds to whole pixels): the roll's width, A4 lengths.
    expect(size).toMatch(/Page size:\s+22[67]\.\d+ x 84[12]\.\d+ pts/);
    const text = execFileSync("pdftotext", ["-layout", file, "-"]).toString();
    expect(text).toMatch(/Today's\s+Summary/);
    expect(text).toMatch(/REVENUE\s*\n\s*1\s+₹350\.00/);
    // The header and the Print button stay off the paper; the export buttons print as shown.
    expect(text).not.toContain("Seamless Duzov Management");
    expect(text).toMatch(/Export today's report:\s+PDF\s+Excel\s*\n/);
    expect(text).not.toMatch(/Excel\s+Print/);
    expect(errors).toEqual([]);
    await context.close();
  });
});
