// Mending mistakes at the counter, by the labels an operator sees: today's tickets,
// "Reprint", "Reprint last ticket" and its key, "Void" and its dialog. Pictures of the
// list, the dialog and a DUPLICATE ticket go to test-results/screenshots.

import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";
import { usePagesBrowser } from "./fixture";
import { printCalls, watchPrinting } from "./printWatch";
import { readStoredRecords, seedOldSettings } from "./storeReader";

const { base, open } = usePagesBrowser();
const folder = fileURLToPath(new URL("../../test-results/screenshots/", import.meta.url));

beforeAll(() => {
  mkdirSync(folder, { recursive: true });
});

async function counter(width = 1280, height = 1400) {
  const opened = await open(width, height);
  await watchPrinting(opened.context);
  await seedOldSettings(opened.context, { member_mode: "members", member_price: 100 });
  await opened.page.goto(base + "/");
  await opened.page.getByRole("heading", { name: "Today's Tickets" }).waitFor();
  return opened;
}

async function printCount(page: Page, count: number): Promise<string> {
  await expect.poll(async () => (await printCalls(page)).length, { timeout: 10_000 }).toBe(count);
  return (await printCalls(page)).at(-1)?.ticket ?? "";
}

/** Sells a party of `persons` by the keys, paid as asked, and gives its number. */
async function sell(page: Page, persons: number, pay: "C" | "U"): Promise<string> {
  const printed = (await printCalls(page)).length;
  await page.locator("#main-content").focus();
  await page.keyboard.press(String(persons));
  await page.keyboard.press(pay);
  await page.keyboard.press("Enter");
  await page.getByRole("dialog", { name: "Confirm & Print" }).waitFor();
  // Enter prints once the dialog has put the focus on its Print button.
  await expect
    .poll(() => page.evaluate(() => document.activeElement?.getAttribute("aria-label")), {
      timeout: 10_000,
    })
    .toMatch(/^Confirm and print ticket/);
  await page.keyboard.press("Enter");
  await printCount(page, printed + 1);
  await page.getByRole("dialog", { name: "Confirm & Print" }).waitFor({ state: "detached" });
  return (await page.locator(".success-number").textContent()) ?? "";
}

const line = (page: Page, number: string) =>
  page.getByRole("list", { name: "Today's tickets, newest first" }).getByRole("listitem", {
    name: new RegExp(`^Ticket ${number}`),
  });

async function tile(page: Page, label: string): Promise<string | null> {
  const tiles = page.locator(".day-tile").filter({ has: page.getByText(label, { exact: true }) });
  return (await tiles.count()) === 0 ? null : tiles.locator("dd").textContent();
}

describe("today's tickets at the counter", () => {
  it("reprints a ticket from its line as a DUPLICATE of the same number, counted apart", async () => {
    const { page, context, errors } = await counter();
    const first = await sell(page, 2, "C");
    const second = await sell(page, 3, "U");
    const list = page.getByRole("list", { name: "Today's tickets, newest first" });
    await expect
      .poll(() => list.locator(".todays-ticket-number").allTextContents())
      .toEqual([second, first]);
    await page.screenshot({ path: `${folder}todays-tickets.png`, fullPage: true });

    await line(page, first).getByRole("button", { name: "Reprint" }).click();
    const duplicate = await printCount(page, 3);
    expect(duplicate).toMatch(/^DUPLICATEReprinted \d{2}\/\d{2}\/\d{4} \d{2}:\d{2}:\d{2}/);
    expect(duplicate).toContain(first);
    expect(duplicate).toContain("₹200.00");
    await page
      .getByRole("status")
      .filter({ hasText: `Ticket ${first} reprinted` })
      .waitFor();

    // The ticket as the printer got it, at the roll's width.
    const html = await page
      .locator("#__ticket_print_frame__")
      .evaluate((el: HTMLIFrameElement) => el.contentDocument?.documentElement.outerHTML ?? "");
    const paper = await context.newPage();
    await paper.setViewportSize({ width: 192, height: 800 });
    await paper.emulateMedia({ media: "print" });
    await paper.setContent(`<!DOCTYPE html>${html}`, { waitUntil: "load" });
    await paper.locator(".ticket").screenshot({ path: `${folder}ticket-duplicate.png` });

    await expect.poll(() => tile(page, "Reprints")).toBe("1");
    expect(await tile(page, "Tickets")).toBe("2");
    const stored = await readStoredRecords(page);
    expect(stored.transactions.map((t) => t.ticket_number)).toEqual([second, first]);
    expect(stored.reprints.map((r) => [r.ticket_number, r.counter])).toEqual([[first, "Counter"]]);
    expect(errors).toEqual([]);
  });

  it("voids a ticket with a reason: struck through, out of the figures, and not reprinted", async () => {
    const { page, errors } = await counter();
    const cash = await sell(page, 2, "C");
    const upi = await sell(page, 3, "U");
    await expect.poll(() => tile(page, "Revenue")).toBe("₹500.00");

    await line(page, upi).getByRole("button", { name: "Void" }).click();
    const dialog = page.getByRole("dialog", { name: `Void ticket ${upi}` });
    await dialog.waitFor();
    const confirm = dialog.getByRole("button", { name: "Void ticket" });
    expect(await confirm.isDisabled()).toBe(true);
    await dialog.getByRole("radio", { name: "Other" }).check();
    // "Other" wants words of its own.
    expect(await confirm.isDisabled()).toBe(true);
    await dialog.getByRole("textbox", { name: "Other reason" }).fill("Paid twice by mistake");
    await page.screenshot({ path: `${folder}void-dialog.png` });
    await confirm.click();
    await dialog.waitFor({ state: "detached" });

    await line(page, upi).getByText("Voided: Other: Paid twice by mistake").waitFor();
    expect(await line(page, upi).getByRole("button", { name: "Void" }).count()).toBe(0);
    await expect.poll(() => tile(page, "Revenue")).toBe("₹200.00");
    expect(await tile(page, "Tickets")).toBe("1");
    expect(await tile(page, "Voided")).toBe("1");
    expect(await page.locator(".day-chip-upi dd").textContent()).toBe("₹0.00");
    await page.screenshot({ path: `${folder}todays-tickets-voided.png`, fullPage: true });

    // The newest ticket is the voided one: "Reprint last ticket" says so and prints nothing.
    await page.getByRole("button", { name: "Reprint last ticket" }).click();
    await page
      .getByRole("alert")
      .filter({ hasText: `Ticket ${upi} is voided` })
      .waitFor();
    expect(await printCalls(page)).toHaveLength(2);

    const stored = await readStoredRecords(page);
    expect(stored.transactions.map((t) => [t.ticket_number, t.total_amount])).toEqual([
      [upi, 300],
      [cash, 200],
    ]);
    expect(
      stored.voids.map((v) => [v.ticket_number, v.reason, v.reason_text, v.voided_by]),
    ).toEqual([[upi, "Other", "Paid twice by mistake", "operator"]]);
    expect(stored.reprints).toEqual([]);
    expect(errors).toEqual([]);
  });

  it("finds a ticket by its number, and R reprints the last one", async () => {
    const { page, errors } = await counter();
    await page.getByRole("button", { name: "Reprint last ticket" }).click();
    await page.getByRole("alert").filter({ hasText: "No ticket has been issued today" }).waitFor();
    expect(await printCalls(page)).toHaveLength(0);

    const numbers = [await sell(page, 1, "C"), await sell(page, 1, "C"), await sell(page, 1, "U")];
    const search = page.getByRole("searchbox", { name: "Search today's tickets by number" });
    await search.fill(numbers[1]!.slice(-3));
    const list = page.getByRole("list", { name: "Today's tickets, newest first" });
    await expect
      .poll(() => list.locator(".todays-ticket-number").allTextContents())
      .toEqual([numbers[1]]);
    await search.fill("999");
    await page.getByText('No ticket of today holds "999".').waitFor();

    await page.locator("#main-content").focus();
    await page.keyboard.press("r");
    const duplicate = await printCount(page, 4);
    expect(duplicate.startsWith("DUPLICATE")).toBe(true);
    expect(duplicate).toContain(numbers[2]);
    expect(await page.locator(".counter-key-legend").textContent()).toContain("Rreprint last");
    expect(errors).toEqual([]);
  });
});
