// The sales report, the commission ledger and the expenses in a plain browser, with names in
// Indian scripts and the ₹ sign: printed as pages by the browser and saved as PDF by Chromium,
// their text reads back as typed, in the Noto fonts the page asks for, embedded.

import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";
import { firstSignIn, issueMembersTicket, openTab } from "./adminSteps";
import { usePagesBrowser } from "./fixture";
import { watchPrinting } from "./printWatch";
import { printedReport, printToPdf, watchReportPrints } from "./reportPrints";

const { base, open } = usePagesBrowser();
const results = fileURLToPath(new URL("../../test-results/", import.meta.url));

beforeAll(() => {
  mkdirSync(results, { recursive: true });
});

const PERSON = "रमेश कुमार";
// Milk in Tamil, Bengali and Kannada; tea in Gujarati.
const EXPENSES = ["பால்", "দুধ", "ಹಾಲು", "ચા"];
// Guides paid a commission, named in the other five scripts.
const COMMISSIONS = [PERSON, "ਗੁਰਪ੍ਰੀਤ ਸਿੰਘ", "ସୁରେଶ ପାତ୍ର", "రాముడు", "മോഹൻ ലാൽ"];

/**
 * Text without white space: pdftotext puts a space after a cluster whose vowel sign Chromium
 * places as a mark of no width ("कु मार"), though the PDF holds no space there.
 */
const unspaced = (text: string) => text.replace(/\s+/g, "");

async function addCommission(page: Page, name: string, amount: string) {
  const field = page.getByRole("combobox", { name: "Commission recipient name" });
  if (!(await field.isVisible())) {
    await page.getByRole("button", { name: "Expand commission section" }).click();
  }
  await field.fill(name);
  await page.keyboard.press("Escape");
  await page
    .getByRole("textbox", { name: "Commission recipient phone number (10 digits)" })
    .fill("9876543210");
  await page.getByRole("textbox", { name: /^Commission amount in / }).fill(amount);
  await page.getByRole("button", { name: "Add commission entry" }).click();
  await page.getByRole("button", { name: `Delete commission for ${name}` }).waitFor();
}

async function addExpense(page: Page, description: string, amount: string) {
  const field = page.getByRole("textbox", { name: "Expense description (required)" });
  if (!(await field.isVisible())) {
    await page.getByRole("button", { name: "Expand expenses section" }).click();
  }
  await field.fill(description);
  await page.getByRole("textbox", { name: "Expense amount" }).fill(amount);
  await page.getByRole("button", { name: "Add expense entry" }).click();
  await page.getByRole("button", { name: `Delete expense: ${description}` }).waitFor();
}

describe("documents in Indian scripts in a plain browser", () => {
  it("prints the ledger and the expenses with the names and the ₹ sign as typed", async () => {
    const { page, context, errors } = await open(1280, 900);
    await watchPrinting(context);
    await watchReportPrints(context);
    await firstSignIn(page, base);
    await page.goto(base + "/");
    await issueMembersTicket(page, 1);
    await addCommission(page, PERSON, "75");
    for (const [i, description] of EXPENSES.entries()) {
      await addExpense(page, description, String(10 + i));
    }
    await page.goto(base + "/admin");
    await openTab(page, "Reports");
    await page.getByRole("heading", { name: "All Transactions (1)" }).waitFor();

    const ledger = await printToPdf(
      context,
      await printedReport(page, "Export the commission ledger as PDF"),
      `${results}scripts-commission-ledger.pdf`,
    );
    expect(ledger.text).toContain("Commission Ledger");
    expect(unspaced(ledger.text)).toContain(unspaced(PERSON));
    expect(ledger.text).toContain("₹75.00");
    expect(ledger.text).not.toContain("?");
    expect(ledger.fonts).toMatch(/NotoSansDevanagari\S*\s.*\byes\b/);

    const expenses = await printToPdf(
      context,
      await printedReport(page, "Export the expenses as PDF"),
      `${results}scripts-expenses-report.pdf`,
    );
    expect(expenses.text).toContain("Expenses Report");
    for (const description of EXPENSES) {
      expect(unspaced(expenses.text)).toContain(unspaced(description));
    }
    expect(expenses.text).toContain("₹46.00");
    expect(expenses.text).not.toContain("?");
    for (const family of ["Tamil", "Bengali", "Kannada", "Gujarati"]) {
      expect(expenses.fonts).toMatch(new RegExp(`NotoSans${family}\\S*\\s.*\\byes\\b`));
    }
    expect(errors).toEqual([]);
    await context.close();
  });

  it("prints the sales report with names in nine scripts and the ₹ sign as typed", async () => {
    const { page, context, errors } = await open(1280, 900);
    await watchPrinting(context);
    await watchReportPrints(context);
    await firstSignIn(page, base);
    await page.goto(base + "/");
    const number = await issueMembersTicket(page, 2);
    for (const [i, name] of COMMISSIONS.entries()) await addCommission(page, name, String(5 + i));
    for (const [i, description] of EXPENSES.entries()) {
      await addExpense(page, description, String(10 + i));
    }
    await page.goto(base + "/admin");
    await openTab(page, "Reports");
    await page.getByRole("heading", { name: "All Transactions (1)" }).waitFor();

    const file = `${results}scripts-ticket-report.pdf`;
    const sales = await printToPdf(context, await printedReport(page, "Export PDF"), file);
    expect(sales.text).toContain("Ticket Sales Report");
    expect(sales.text).toContain(number);
    for (const name of [...COMMISSIONS, ...EXPENSES]) {
      expect(unspaced(sales.text)).toContain(unspaced(name));
    }
    // Five commissions of ₹5 to ₹9 and four expenses of ₹10 to ₹13 from a ticket of ₹200.
    expect(sales.text).toMatch(/Total Commission\s+₹35\.00/);
    expect(sales.text).toMatch(/Total Expenses\s+₹46\.00/);
    expect(sales.text).toMatch(/Net Revenue\s+₹119\.00/);
    expect(sales.text).toContain("Busiest hour:");
    expect(sales.text).not.toContain("?");
    expect(sales.text).not.toContain("Rs.");
    const families = ["Devanagari", "Bengali", "Gurmukhi", "Gujarati", "Oriya", "Tamil"];
    for (const family of [...families, "Telugu", "Kannada", "Malayalam"]) {
      expect(sales.fonts).toMatch(new RegExp(`NotoSans${family}\\S*\\s.*\\byes\\b`));
    }
    // The first page as a person sees it, for a look with the eyes.
    execFileSync("pdftoppm", ["-r", "80", "-png", "-f", "1", "-l", "1", file, file.slice(0, -4)]);
    expect(errors).toEqual([]);
    await context.close();
  });
});
