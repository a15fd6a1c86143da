import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import type { OpenPage } from "./chromium";
import { usePagesBrowser } from "./fixture";
import { printCalls, watchPrinting } from "./printWatch";
import { readStoredRecords, seedOldSettings } from "./storeReader";

const { base, open } = usePagesBrowser();

/** Opens the counter over plain settings left the way an older build kept them. */
async function counterWith(settings: Record<string, unknown>): Promise<OpenPage> {
  const opened = await open();
  const { page, context } = opened;
  await watchPrinting(context);
  await seedOldSettings(context, settings);
  await page.goto(base + "/");
  await page
    .getByRole("button", { name: "Add at least one person to generate a ticket" })
    .waitFor();
  return opened;
}

async function increase(page: Page, label: string, times: number) {
  const button = page.getByRole("button", { name: `Increase ${label} count` });
  for (let i = 0; i < times; i++) await button.click();
}

async function typeCount(page: Page, label: string, text: string) {
  await page.getByRole("button", { name: new RegExp(`^${label} count: \\d+\\.`) }).click();
  const field = page.getByRole("spinbutton", { name: `${label} count` });
  await field.fill(text);
  await field.press("Enter");
}

/** Confirms with Enter, as an operator would, and waits for the banner. */
async function confirmAndPrint(page: Page, persons: number): Promise<string> {
  const word = persons === 1 ? "person" : "persons";
  await page
    .getByRole("button", { name: `Generate and print ticket for ${persons} ${word}` })
    .click();
  const dialog = page.getByRole("dialog", { name: "Confirm & Print" });
  await dialog.waitFor();
  const printed = (await printCalls(page)).length;
  await expect
    .poll(() => page.evaluate(() => document.activeElement?.getAttribute("aria-label")), {
      timeout: 10_000,
    })
    .toMatch(/^Confirm and print ticket — total /);
  await page.keyboard.press("Enter");
  await expect
    .poll(async () => (await printCalls(page)).length, { timeout: 10_000 })
    .toBe(printed + 1);
  const banner = page.getByRole("status").filter({ hasText: "printed & recorded." });
  await banner.waitFor();
  await dialog.waitFor({ state: "detached" });
  const number = (await page.locator(".success-number").textContent()) ?? "";
  await expect
    .poll(async () => (await printCalls(page)).at(-1)?.ticket ?? "", { timeout: 10_000 })
    .toContain(number);
  return number;
}

/** The text of the last ticket handed to the printer, once it was. */
async function printedTicket(page: Page, count: number): Promise<string> {
  await expect.poll(async () => (await printCalls(page)).length, { timeout: 10_000 }).toBe(count);
  return (await printCalls(page)).at(-1)?.ticket ?? "";
}

function today(): string {
  const d = new Date();
  const two = (n: number) => String(n).padStart(2, "0");
  return `${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}`;
}

describe("issuing tickets in the browser", () => {
  it("members: serial counts up from 001 and each record holds the member fields", async () => {
    const { page, context, errors } = await counterWith({ member_mode: "members" });
    await increase(page, "Members", 1);
    const first = await confirmAndPrint(page, 1);
    await typeCount(page, "Members", "12.9");
    await page.getByRole("button", { name: "Pay by UPI" }).click();
    const second = await confirmAndPrint(page, 12);

    expect([first, second]).toEqual([`${today()}-ZUVO-001`, `${today()}-ZUVO-002`]);
    const printed = await printedTicket(page, 2);
    expect(printed).toContain(second);
    expect(printed).toContain("12 Members × ₹100.00 = ₹1200.00");
    expect(
      await page.getByRole("button", { name: "Pay by UPI" }).getAttribute("aria-pressed"),
    ).toBe("true");

    const { transactions } = await readStoredRecords(page);
    expect(transactions.map((t) => [t.ticket_number, t.member_count, t.payment_method])).toEqual([
      [second, 12, "upi"],
      [first, 1, "cash"],
    ]);
    expect(transactions[0]).toMatchObject({
      member_price: 100,
      total_amount: 1200,
      total_persons: 12,
    });
    expect(Object.keys(transactions[0] ?? {})).not.toContain("adult_count");
    expect(errors).toEqual([]);
    await context.close();
  });

  it("adult_child: the record holds adult and child counts and prices", async () => {
    const { page, context, errors } = await counterWith({
      member_mode: "adult_child",
      child_price: 40,
    });
    await increase(page, "Adults", 2);
    const number = await confirmAndPrint(page, 2);
    await increase(page, "Adults", 1);
    await increase(page, "Children", 3);
    const next = await confirmAndPrint(page, 4);

    expect([number, next]).toEqual([`${today()}-ZUVO-001`, `${today()}-ZUVO-002`]);
    const ticket = await printedTicket(page, 2);
    expect(ticket).toContain("1 Adult × ₹100.00 = ₹100.00");
    expect(ticket).toContain("3 Children × ₹40.00 = ₹120.00");

    const { transactions } = await readStoredRecords(page);
    expect(transactions[1]).toMatchObject({
      ticket_number: number,
      member_count: 2,
      member_price: 0,
      total_amount: 200,
      adult_count: 2,
      adult_price: 100,
      child_count: 0,
      child_price: 40,
    });
    expect(transactions[0]).toMatchObject({ ticket_number: next, adult_count: 1, child_count: 3 });
    expect(Object.keys(transactions[0] ?? {})).not.toContain("male_count");
    expect(errors).toEqual([]);
    await context.close();
  });

  it("male_female_child: the record holds the three categories", async () => {
    const { page, context, errors } = await counterWith({ member_mode: "male_female_child" });
    await increase(page, "Female", 2);
    await increase(page, "Children", 1);
    const number = await confirmAndPrint(page, 3);

    expect(number).toBe(`${today()}-ZUVO-001`);
    expect(await printedTicket(page, 1)).toContain(number);
    const frame = page.frameLocator("#__ticket_print_frame__");
    expect(await frame.locator(".pbox").allTextContents()).toEqual(["2Female", "1Children"]);

    const { transactions } = await readStoredRecords(page);
    expect(transactions).toHaveLength(1);
    expect(transactions[0]).toMatchObject({
      ticket_number: number,
      member_count: 3,
      member_price: 0,
      total_amount: 250,
      male_count: 0,
      male_price: 100,
      female_count: 2,
      female_price: 100,
      child_count: 1,
      child_price: 50,
      payment_method: "cash",
    });
    expect(errors).toEqual([]);
    await context.close();
  });

  it("Escape and the backdrop cancel the dialog without recording anything", async () => {
    const { page, context } = await counterWith({ member_mode: "members" });
    await increase(page, "Members", 2);
    const generate = page.getByRole("button", { name: "Generate and print ticket for 2 persons" });
    const dialog = page.getByRole("dialog", { name: "Confirm & Print" });
    await generate.click();
    await dialog.waitFor();
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
    await generate.click();
    await dialog.waitFor();
    await page.locator(".confirm-card").click({ position: { x: 10, y: 10 } });
    expect(await dialog.isVisible()).toBe(true);
    await page.mouse.click(5, 5);
    await dialog.waitFor({ state: "detached" });

    const { transactions, serialIds } = await readStoredRecords(page);
    expect(transactions).toEqual([]);
    expect(serialIds).toEqual([]);
    expect(await page.getByRole("button", { name: /^Members count: 2\./ }).count()).toBe(1);
    await context.close();
  });
});
