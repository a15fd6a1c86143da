// The admin console's Reports tab in Chromium, by the labels a person sees: the
// periods, a ticket deleted from "All Transactions", and every export read back.

import { mkdirSync, readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import ExcelJS from "exceljs";
import type { Page } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";
import { usePagesBrowser } from "./fixture";
import { watchPrinting } from "./printWatch";
import { printedReport, printToPdf, watchReportPrints } from "./reportPrints";
import { dayOfSales, renumberTickets } from "./reportSteps";

const { base, open } = usePagesBrowser();
const results = fileURLToPath(new URL("../../test-results/", import.meta.url));

beforeAll(() => {
  mkdirSync(results, { recursive: true });
});

const heading = (page: Page, name: string | RegExp) => page.getByRole("heading", { name });

describe("the Reports tab", () => {
  it("shows each period and a custom range", async () => {
    const { page, context, errors } = await open(1280, 900);
    await watchPrinting(context);
    await dayOfSales(page, base, [2, 1]);
    await heading(page, "All Transactions (2)").waitFor();
    await heading(page, "Day Summary (1 days)").waitFor();
    expect(
      await page.locator(".report-tile:has(dt:text-is('Total Revenue')) dd").textContent(),
    ).toBe("₹300.00");
    expect(await page.locator(".rev-chip-dark-net .rev-chip-value").textContent()).toBe("₹220.00");

    await page.getByRole("button", { name: "This Year" }).click();
    await heading(page, "Monthly Analysis (1 months)").waitFor();
    expect(await page.getByRole("button", { name: "This Year" }).getAttribute("aria-pressed")).toBe(
      "true",
    );

    await page.getByRole("button", { name: "Custom" }).click();
    await page.getByLabel("From", { exact: true }).fill("2001-02-03");
    await page.getByLabel("To", { exact: true }).fill("2001-02-04");
    await heading(page, "All Transactions (0)").waitFor();
    await page.getByText("No ticket sales recorded for this period.").waitFor();
    await page.getByText("No commissions recorded for this period.").waitFor();
    expect(await page.getByRole("button", { name: "Export PDF" }).isDisabled()).toBe(true);
    expect(await page.getByRole("button", { name: "Clear All" }).isDisabled()).toBe(false);

    await page.getByLabel("From", { exact: true }).fill("");
    await page.getByLabel("To", { exact: true }).fill("");
    await heading(page, "All Transactions (2)").waitFor();
    expect(errors).toEqual([]);
    await context.close();
  });

  it("shows one counter of a venue, its figures, its tickets and its workbook", async () => {
    const { page, context, errors } = await open(1280, 900);
    await watchPrinting(context);
    const [first, second, third] = await dayOfSales(page, base, [2, 1, 3]);
    const counterFilter = page.getByRole("group", { name: "Counter" });
    await heading(page, "All Transactions (3)").waitFor();
    // One counter's own numbers alone: no filter, the tab as it always was.
    expect(await counterFilter.count()).toBe(0);

    const venueNumber = (number: string, code: string) =>
      number.replace("-ZUVO-", `-ZUVO-${code}-`);
    await renumberTickets(page, {
      [first!]: venueNumber(first!, "G1"),
      [second!]: venueNumber(second!, "G2"),
      [third!]: venueNumber(third!, "G2"),
    });
    await page.getByRole("button", { name: "Refresh" }).click();
    await expect
      .poll(() => counterFilter.getByRole("button").allTextContents())
      .toEqual(["All counters", "Counter G1", "Counter G2"]);
    const revenue = page.locator(".report-tile:has(dt:text-is('Total Revenue')) dd");
    const numbers = page.getByRole("table", { name: "All Transactions" }).locator(".ticket-number");
    expect(await revenue.textContent()).toBe("₹600.00");

    await counterFilter.getByRole("button", { name: "Counter G2" }).click();
    await heading(page, "All Transactions (2)").waitFor();
    await expect.poll(() => revenue.textContent()).toBe("₹400.00");
    await expect
      .poll(() => numbers.allTextContents())
      .toEqual([venueNumber(third!, "G2"), venueNumber(second!, "G2")]);
    mkdirSync(`${results}screenshots`, { recursive: true });
    await page.screenshot({
      path: `${results}screenshots/reports-tab-one-counter.png`,
      animations: "disabled",
    });
    const pressed = page.waitForEvent("download");
    await page.getByRole("button", { name: "Export Excel" }).click();
    const file = `${results}reports-tab-counter-G2.xlsx`;
    await (await pressed).saveAs(file);
    const book = new ExcelJS.Workbook();
    await book.xlsx.load(readFileSync(file) as unknown as ArrayBuffer);
    const listed: string[] = [];
    book.getWorksheet("Transactions")?.eachRow((row) => {
      row.eachCell((cell) => {
        if (/-ZUVO-/.test(cell.text)) listed.push(cell.text);
      });
    });
    expect(listed.sort()).toEqual([venueNumber(second!, "G2"), venueNumber(third!, "G2")]);

    await counterFilter.getByRole("button", { name: "Counter G1" }).click();
    await heading(page, "All Transactions (1)").waitFor();
    await expect.poll(() => revenue.textContent()).toBe("₹200.00");
    await counterFilter.getByRole("button", { name: "All counters" }).click();
    await heading(page, "All Transactions (3)").waitFor();
    expect(await revenue.textContent()).toBe("₹600.00");
    expect(errors).toEqual([]);
    await context.close();
  });

  it("deletes a ticket from All Transactions", async () => {
    const { page, context, errors } = await open(1280, 900);
    await watchPrinting(context);
    await dayOfSales(page, base, [2, 3]);
    await heading(page, "All Transactions (2)").waitFor();
    const table = page.getByRole("table", { name: "All Transactions" });
    const numbers = table.locator(".ticket-number");
    await expect.poll(() => numbers.count()).toBe(2);
    const [newer, older] = await numbers.allTextContents();
    expect(newer).toMatch(/-ZUVO-002$/);
    await table.getByRole("button", { name: `Delete ticket ${older}` }).click();
    await heading(page, "All Transactions (1)").waitFor();
    // The count comes with the change at once; the list's page is read and opened after it.
    await expect.poll(() => numbers.allTextContents()).toEqual([newer]);
    expect(await table.getByRole("button", { name: /^Delete ticket / }).count()).toBe(1);
    expect(errors).toEqual([]);
    await context.close();
  });

  it("exports the sales report, the ledger and the expenses as PDF and workbook", async () => {
    const { page, context, errors } = await open(1280, 900);
    await watchPrinting(context);
    await watchReportPrints(context);
    const [number] = await dayOfSales(page, base, [4]);
    await heading(page, "All Transactions (1)").waitFor();

    const save = async (button: { name: string }, prefix: string, extension: string) => {
      const pressed = page.waitForEvent("download");
      await page.getByRole("button", button).click();
      const download = await pressed;
      expect(download.suggestedFilename()).toMatch(
        new RegExp(`^${prefix}\\d{4}-\\d\\d-\\d\\d\\.${extension}$`),
      );
      const file = `${results}reports-tab-${download.suggestedFilename()}`;
      await download.saveAs(file);
      return file;
    };
    const workbook = async (file: string) => {
      const book = new ExcelJS.Workbook();
      await book.xlsx.load(readFileSync(file) as unknown as ArrayBuffer);
      return book;
    };
    const cells = (book: ExcelJS.Workbook, sheet: string) => {
      const found: string[] = [];
      book.getWorksheet(sheet)?.eachRow((row) => {
        row.eachCell((cell) => found.push(cell.text));
      });
      return found;
    };

    // The sales report prints as a page through the browser's dialog too, whose button says so.
    const pdfButton = page.getByRole("button", { name: "Export PDF" });
    expect(await pdfButton.getAttribute("title")).toMatch(/print dialog.*Save as PDF/);
    const salesPrint = await printedReport(page, "Export PDF");
    expect(salesPrint).toMatch(/<title>ticket-report-\d{4}-\d\d-\d\d<\/title>/);
    const salesPdf = (await printToPdf(context, salesPrint, `${results}reports-tab-sales.pdf`))
      .text;
    expect(salesPdf).toContain("Ticket Sales Report");
    expect(salesPdf).toContain("Period: Today");
    expect(salesPdf).toContain(number);
    expect(salesPdf).toMatch(/Net Revenue\s+₹320\.00/);
    await expect
      .poll(() => page.getByRole("button", { name: "Export PDF" }).isEnabled())
      .toBe(true);

    const sales = await workbook(await save({ name: "Export Excel" }, "ticket-report-", "xlsx"));
    expect(cells(sales, "Transactions")).toContain(number);
    await expect
      .poll(() => page.getByRole("button", { name: "Export Excel" }).isEnabled())
      .toBe(true);

    // The planned documents print as pages through the browser's dialog; saved here as PDF.
    const ledgerPdf = (
      await printToPdf(
        context,
        await printedReport(page, "Export the commission ledger as PDF"),
        `${results}reports-tab-commission-ledger.pdf`,
      )
    ).text;
    expect(ledgerPdf).toContain("Ravi");
    expect(ledgerPdf).toContain("9876543210");
    await expect
      .poll(() =>
        page.getByRole("button", { name: "Export the commission ledger as PDF" }).textContent(),
      )
      .toBe("PDF");
    const ledger = await workbook(
      await save({ name: "Export the commission ledger as Excel" }, "commission-ledger-", "xlsx"),
    );
    expect(ledger.worksheets.flatMap((sheet) => cells(ledger, sheet.name))).toContain("Ravi");

    const expensesPdf = (
      await printToPdf(
        context,
        await printedReport(page, "Export the expenses as PDF"),
        `${results}reports-tab-expenses-report.pdf`,
      )
    ).text;
    expect(expensesPdf).toContain("Tea");
    const expenses = await workbook(
      await save({ name: "Export the expenses as Excel" }, "expenses-report-", "xlsx"),
    );
    expect(expenses.worksheets.flatMap((sheet) => cells(expenses, sheet.name))).toContain("Tea");
    expect(errors).toEqual([]);
    await context.close();
  });
});
