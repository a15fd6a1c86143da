// The counter's day in Chromium: commissions and expenses beside the ticket panel, the
// day summary that follows them at once, today's report, and a party counted and
// printed with the keyboard alone.

import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";
import type { OpenPage } from "./chromium";
import { usePagesBrowser } from "./fixture";
import { printCalls, watchPrinting } from "./printWatch";
import { printedReport, printToPdf, watchReportPrints } from "./reportPrints";
import { readStoredRecords, seedOldSettings } from "./storeReader";

const { base, open } = usePagesBrowser();
const results = fileURLToPath(new URL("../../test-results/", import.meta.url));

beforeAll(() => {
  mkdirSync(results, { recursive: true });
});

async function counter(settings: Record<string, unknown> = {}): Promise<OpenPage> {
  const opened = await open();
  await watchPrinting(opened.context);
  await seedOldSettings(opened.context, settings);
  await opened.page.goto(base + "/");
  await opened.page.getByRole("heading", { name: "Today's Summary" }).waitFor();
  return opened;
}

function localDay(): string {
  const d = new Date();
  const two = (n: number) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
}

/** The figure under a caption of the day summary. */
function summaryFigure(page: Page, caption: string) {
  return page.locator(`.day-summary div:has(> dt:text-is("${caption}")) > dd`);
}

async function expectSummary(page: Page, figures: Record<string, string>) {
  for (const [caption, figure] of Object.entries(figures)) {
    await expect.poll(() => summaryFigure(page, caption).textContent()).toBe(figure);
  }
}

async function addCommission(
  page: Page,
  entry: { name: string; phone: string; amount: string; notes?: string },
) {
  await page.getByRole("combobox", { name: "Commission recipient name" }).fill(entry.name);
  await page.keyboard.press("Escape");
  await page
    .getByRole("textbox", { name: "Commission recipient phone number (10 digits)" })
    .fill(entry.phone);
  await page.getByRole("textbox", { name: /^Commission amount in / }).fill(entry.amount);
  await page.getByRole("textbox", { name: "Commission notes (optional)" }).fill(entry.notes ?? "");
  await page.getByRole("button", { name: "Add commission entry" }).click();
  await page
    .getByRole("button", { name: `Delete commission for ${entry.name}` })
    .first()
    .waitFor();
}

async function issueMembers(page: Page, members: number) {
  for (let i = 0; i < members; i++) {
    await page.getByRole("button", { name: "Increase Members count" }).click();
  }
  await page.getByRole("button", { name: /^Generate and print ticket for / }).click();
  await page.getByRole("button", { name: /^Confirm and print ticket/ }).click();
  await page.getByRole("dialog").waitFor({ state: "detached" });
}

describe("commissions, expenses and the day summary", () => {
  it("shows an entry in the summary as soon as it is added, and takes it out when deleted", async () => {
    const { page, context, errors } = await counter();
    await expectSummary(page, { Tickets: "0", "Net Revenue": "₹0.00" });
    await page
      .getByText("No tickets yet today — generate a ticket to enable report downloads.")
      .waitFor();

    await page.getByRole("button", { name: "Expand commission section" }).click();
    const phone = page.getByRole("textbox", {
      name: "Commission recipient phone number (10 digits)",
    });
    await phone.fill("98765 43210 99");
    expect(await phone.inputValue()).toBe("9876543210");
    await phone.fill("98765");
    await page.getByRole("alert").filter({ hasText: "Must be exactly 10 digits" }).waitFor();
    await addCommission(page, {
      name: "  Ravi  ",
      phone: "98765-43210",
      amount: "250",
      notes: "gate 2",
    });
    await page.getByText("Today: ₹250.00 · 1 entry").waitFor();
    await expectSummary(page, { "🤝 Commission": "-₹250.00", "Net Revenue": "₹-250.00" });
    expect(await page.locator(".day-chip-net-below-zero").count()).toBe(1);

    await page.getByRole("button", { name: "Expand expenses section" }).click();
    await page.getByRole("textbox", { name: "Expense description (required)" }).fill("Tea");
    await page.getByRole("textbox", { name: "Expense category (optional)" }).fill("Staff");
    const amount = page.getByRole("textbox", { name: "Expense amount" });
    const add = page.getByRole("button", { name: "Add expense entry" });
    for (const notAnAmount of ["1e3", "0x10", "0"]) {
      await amount.fill(notAnAmount);
      await page.getByRole("alert").filter({ hasText: "Enter an amount greater than 0" }).waitFor();
      expect(await add.isDisabled()).toBe(true);
    }
    await amount.fill("80.50");
    await add.click();
    await page.getByRole("button", { name: "Delete expense: Tea" }).waitFor();
    await expectSummary(page, { "💸 Expenses": "-₹80.50", "Net Revenue": "₹-330.50" });

    await issueMembers(page, 3);
    await expectSummary(page, {
      Tickets: "1",
      Members: "3",
      Revenue: "₹300.00",
      "💵 Cash": "₹300.00",
      "Net Revenue": "₹-30.50",
    });
    await page.getByText("Export today's report:").waitFor();

    const { commissions, expenses } = await readStoredRecords(page);
    expect(commissions).toMatchObject([
      { person_name: "Ravi", phone: "9876543210", amount: 250, date: localDay(), notes: "gate 2" },
    ]);
    expect(expenses).toMatchObject([
      { description: "Tea", category: "Staff", amount: 80.5, date: localDay(), notes: null },
    ]);

    await page.getByRole("button", { name: "Delete commission for Ravi" }).click();
    await expectSummary(page, { "🤝 Commission": "-₹0.00", "Net Revenue": "₹219.50" });
    await page.getByText("No entries today").waitFor();
    await page.getByRole("button", { name: "Delete expense: Tea" }).click();
    await expectSummary(page, { "💸 Expenses": "-₹0.00", "Net Revenue": "₹300.00" });
    await page.getByText("No expenses today").waitFor();
    expect(errors).toEqual([]);
    await context.close();
  });

  it("suggests earlier recipients and takes one with the keyboard", async () => {
    const { page, context, errors } = await counter();
    await page.getByRole("button", { name: "Expand commission section" }).click();
    await addCommission(page, { name: "ravi", phone: "1111111111", amount: "100" });
    await addCommission(page, { name: "Ravi", phone: "2222222222", amount: "150", notes: "gate" });
    await addCommission(page, { name: "Asha Rao", phone: "3333333333", amount: "200" });

    const name = page.getByRole("combobox", { name: "Commission recipient name" });
    const options = page.getByRole("listbox", { name: "Name suggestions" }).getByRole("option");
    await name.focus();
    await expect.poll(() => name.getAttribute("aria-expanded")).toBe("true");
    expect(await options.allTextContents()).toEqual([
      "Asha Rao · 3333333333₹200.00",
      "Ravi · 2222222222 — gate₹150.00",
    ]);
    expect(await options.first().getAttribute("aria-selected")).toBe("true");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowDown");
    expect(await options.nth(1).getAttribute("aria-selected")).toBe("true");
    expect(await name.getAttribute("aria-activedescendant")).toBe(
      await options.nth(1).getAttribute("id"),
    );
    await page.keyboard.press("Enter");

    await expect.poll(() => name.getAttribute("aria-expanded")).toBe("false");
    expect(await name.inputValue()).toBe("Ravi");
    expect(
      await page
        .getByRole("textbox", { name: "Commission recipient phone number (10 digits)" })
        .inputValue(),
    ).toBe("2222222222");
    expect(await page.getByRole("textbox", { name: /^Commission amount in / }).inputValue()).toBe(
      "150",
    );
    expect(
      await page.getByRole("textbox", { name: "Commission notes (optional)" }).inputValue(),
    ).toBe("gate");
    // Taking a suggestion adds nothing; Enter with the list closed does.
    expect(await page.getByRole("button", { name: /^Delete commission for / }).count()).toBe(3);
    await page.keyboard.press("Enter");
    await page.getByText("Today: ₹600.00 · 4 entries").waitFor();

    await name.pressSequentially("SHA");
    expect(await options.allTextContents()).toEqual(["Asha Rao · 3333333333₹200.00"]);
    await page.keyboard.press("Escape");
    await expect.poll(() => name.getAttribute("aria-expanded")).toBe("false");
    // The list is closed and the phone is empty: Enter adds nothing.
    await page.keyboard.press("Enter");
    expect(await page.getByRole("button", { name: /^Delete commission for / }).count()).toBe(4);
    expect(errors).toEqual([]);
    await context.close();
  });

  it("prints today's report as a page holding the day's ticket and commission", async () => {
    const { page, context, errors } = await counter();
    await watchReportPrints(context);
    await page.reload();
    await page.getByRole("heading", { name: "Today's Summary" }).waitFor();
    await issueMembers(page, 2);
    await page.getByRole("button", { name: "Expand commission section" }).click();
    await addCommission(page, { name: "रमेश कुमार", phone: "9876543210", amount: "50" });
    const number = (await page.locator(".success-number").textContent()) ?? "";

    // The browser's print dialog saves it as a PDF, under the name a download had.
    const button = page.getByRole("button", { name: "Download today's report as PDF" });
    expect(await button.getAttribute("title")).toMatch(/print dialog.*Save as PDF/);
    const html = await printedReport(page, "Download today's report as PDF");
    expect(html).toContain(`<title>ticket-report-${localDay()}</title>`);
    const file = `${results}ticket-report-${localDay()}.pdf`;
    const { text } = await printToPdf(context, html, file);
    expect(text).toContain("Ticket Sales Report");
    expect(text).toContain("Period: Today");
    expect(text).toContain(number);
    expect(text.replace(/\s+/g, "")).toContain("रमेशकुमार");
    expect(text).toMatch(/Commission \(1 entry\)\s+-₹50\.00/);
    expect(text).toMatch(/Net Revenue\s+₹150\.00/);
    expect(text).not.toContain("?");
    await expect
      .poll(() =>
        page.getByRole("button", { name: "Download today's report as PDF" }).textContent(),
      )
      .toBe("PDF");
    expect(errors).toEqual([]);
    await context.close();
  });
});

describe("the ticket panel without a pointer", () => {
  it("counts a party, takes UPI and prints with the keyboard alone", async () => {
    const { page, context, errors } = await counter({ member_mode: "adult_child" });
    const focusedLabel = () =>
      page.evaluate(() => document.activeElement?.getAttribute("aria-label") ?? "");

    // The counting mode arrives from the store after the page shows; keys wait for it.
    await page.getByRole("button", { name: /^Adults count: 0\./ }).waitFor();
    await page.keyboard.press("1");
    await page.keyboard.press("2");
    await expect.poll(() => focusedLabel()).toBe("Adults count: 12. Activate to type a number.");
    await page.keyboard.press("Backspace");
    await page.keyboard.press("Tab");
    await expect.poll(() => focusedLabel()).toMatch(/^Children count: 0\./);
    await page.keyboard.press("3");
    await page.keyboard.press("NumpadSubtract");
    await page.keyboard.press("-");
    await page.keyboard.press("+");
    await expect.poll(() => focusedLabel()).toBe("Children count: 2. Activate to type a number.");
    await page.keyboard.press("u");
    expect(
      await page.getByRole("button", { name: "Pay by UPI" }).getAttribute("aria-pressed"),
    ).toBe("true");
    await page.keyboard.press("Enter");
    const dialog = page.getByRole("dialog", { name: "Confirm & Print" });
    await dialog.waitFor();
    await expect
      .poll(() => focusedLabel(), { timeout: 10_000 })
      .toBe("Confirm and print ticket — total ₹200.00");
    await page.keyboard.press("Enter");
    await page.getByText("printed & recorded.").waitFor();
    await expect.poll(async () => (await printCalls(page)).length, { timeout: 10_000 }).toBe(1);
    const ticket = (await printCalls(page))[0]?.ticket ?? "";
    expect(ticket).toContain("1 Adult × ₹100.00 = ₹100.00");
    expect(ticket).toContain("2 Children × ₹50.00 = ₹100.00");
    await expectSummary(page, { Tickets: "1", Adults: "1", Children: "2", "📱 UPI": "₹200.00" });
    const [stored] = (await readStoredRecords(page)).transactions;
    expect(stored).toMatchObject({ adult_count: 1, child_count: 2, payment_method: "upi" });

    // The keyboard is back on the first count; c picks cash, Escape clears the party.
    await expect.poll(() => focusedLabel()).toMatch(/^Adults count: 0\./);
    await page.keyboard.press("5");
    await page.keyboard.press("c");
    expect(
      await page.getByRole("button", { name: "Pay by Cash" }).getAttribute("aria-pressed"),
    ).toBe("true");
    await page.keyboard.press("Escape");
    await page
      .getByRole("button", { name: "Add at least one person to generate a ticket" })
      .waitFor();

    // In a text field the keys are the field's.
    await page.getByRole("button", { name: "Expand expenses section" }).click();
    const description = page.getByRole("textbox", { name: "Expense description (required)" });
    await description.focus();
    await page.keyboard.type("2 u+");
    await page.keyboard.press("Enter");
    await page.keyboard.press("Escape");
    expect(await description.inputValue()).toBe("2 u+");
    expect(
      await page.getByRole("button", { name: "Pay by Cash" }).getAttribute("aria-pressed"),
    ).toBe("true");
    expect(await page.getByRole("button", { name: /^Adults count: 0\./ }).count()).toBe(1);
    expect(await page.getByRole("dialog").count()).toBe(0);

    await page.getByRole("button", { name: "Hide keyboard keys" }).click();
    await page.getByRole("button", { name: "Show keyboard keys" }).waitFor();
    expect(errors).toEqual([]);
    await context.close();
  });
});
