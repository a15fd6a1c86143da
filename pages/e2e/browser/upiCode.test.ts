// The UPI code at the counter as a phone would read it: the admin types the payee on the
// Prices tab, the counter's confirmation shows the code, and Debian's zbarimg decodes a
// screenshot of it. Pictures go to test-results/screenshots.

import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";
import { firstSignIn, openTab } from "./adminSteps";
import { usePagesBrowser } from "./fixture";
import { watchPrinting } from "./printWatch";
import { readStoredRecords, seedOldSettings } from "./storeReader";

const { base, open } = usePagesBrowser();
const folder = fileURLToPath(new URL("../../test-results/screenshots/", import.meta.url));

beforeAll(() => {
  mkdirSync(folder, { recursive: true });
});

const PAYEE = "श्री Shiv & Sons Temple Trust";
const UPI_ID = "shivsons.trust@okaxis";

/** The link the code holds, read from its picture as a phone's camera app would. */
function decode(png: string): string {
  return execFileSync("zbarimg", ["--quiet", "--raw", png], { encoding: "utf8" }).trim();
}

async function confirmParty(page: Page, persons: number, pay: "C" | "U") {
  await page.goto(base + "/");
  await page.getByRole("heading", { name: "Today's Tickets" }).waitFor();
  await page.locator("#main-content").focus();
  await page.keyboard.press(String(persons));
  await page.keyboard.press(pay);
  await page.keyboard.press("Enter");
  const dialog = page.getByRole("dialog", { name: "Confirm & Print" });
  await dialog.waitFor();
  return dialog;
}

describe("the UPI code", () => {
  it("is set on the Prices tab and read back from the screen with every parameter", async () => {
    const { page, context } = await open(1280, 1400);
    await watchPrinting(context);
    await seedOldSettings(context, { member_mode: "members", member_price: 125.5 });
    await firstSignIn(page, base);
    await openTab(page, "Prices");

    const id = page.getByLabel("UPI ID", { exact: true });
    await id.fill("shiv sons@okaxis");
    await expect
      .poll(() => page.locator("#prices-upi-id-error").textContent())
      .toMatch(/"shiv sons@okaxis" is not a UPI ID/);
    await page.getByRole("button", { name: "Save Settings" }).click();
    await expect
      .poll(() => page.getByRole("alert").filter({ hasText: "not saved" }).textContent())
      .toMatch(/The settings were not saved: "shiv sons@okaxis" is not a UPI ID/);
    expect((await readStoredRecords(page)).settings.upi_id).toBe("");

    await id.fill(UPI_ID);
    await page.getByLabel("Payee name", { exact: true }).fill(PAYEE);
    await page.getByRole("button", { name: "Save Settings" }).click();
    await page.getByRole("button", { name: "Saved!" }).waitFor();
    await page
      .getByRole("region", { name: "Prices" })
      .screenshot({ path: `${folder}prices-upi-fields.png` });

    const dialog = await confirmParty(page, 3, "U");
    const code = dialog.getByRole("img", { name: /^UPI payment code for ₹376\.50 to / });
    await code.waitFor();
    await expect.poll(() => dialog.locator(".upi-code-amount").textContent()).toBe("Pay ₹376.50");
    const box = await code.boundingBox();
    // A phone at arm's length needs a code of some size: 15rem is 240 px here.
    expect(box?.width).toBeGreaterThanOrEqual(220);

    const shot = `${folder}upi-code-confirmation.png`;
    await dialog.screenshot({ path: shot });
    const link = decode(shot);
    expect(link.startsWith("upi://pay?")).toBe(true);
    const params = new URLSearchParams(link.slice("upi://pay?".length));
    expect([...params.keys()]).toEqual(["pa", "pn", "am", "cu", "tn"]);
    expect(Object.fromEntries(params)).toEqual({
      pa: UPI_ID,
      pn: PAYEE,
      am: "376.50",
      cu: "INR",
      tn: expect.stringMatching(/^Duzov Ticket \d{8}-ZUVO-001$/) as string,
    });

    // The ticket it names is the one the Print press records.
    await dialog.getByRole("button", { name: /^Confirm and print ticket/ }).click();
    await dialog.waitFor({ state: "detached" });
    const number = await page.locator(".success-number").textContent();
    expect(params.get("tn")).toBe(`Duzov Ticket ${number}`);
  });

  it.each([
    { name: "a cash sale with a UPI ID", upi_id: UPI_ID, pay: "C" as const },
    { name: "a UPI sale without a UPI ID", upi_id: "", pay: "U" as const },
  ])("is not shown for $name", async ({ upi_id, pay }) => {
    const { page, context } = await open(1280, 1400);
    await seedOldSettings(context, { member_mode: "members", upi_id, upi_payee: PAYEE });
    const dialog = await confirmParty(page, 2, pay);
    await dialog.getByRole("button", { name: /^Confirm and print ticket/ }).waitFor();
    // Neither case reads the store for a code, so none can come after the dialog is drawn.
    expect(await dialog.locator(".upi-code").count()).toBe(0);
  });
});
