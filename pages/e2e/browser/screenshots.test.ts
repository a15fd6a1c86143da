// Pictures of the counter in each counting mode and of a printed ticket at the
// roll's width, written to test-results/screenshots for a person to look at.

import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { beforeAll, describe, expect, it } from "vitest";
import { usePagesBrowser } from "./fixture";
import { printCalls, watchPrinting } from "./printWatch";
import { seedOldSettings } from "./storeReader";

const { base, open } = usePagesBrowser();
const folder = fileURLToPath(new URL("../../test-results/screenshots/", import.meta.url));

beforeAll(() => {
  mkdirSync(folder, { recursive: true });
});

const modes = [
  ["members", { Members: 3 }],
  ["adult_child", { Adults: 2, Children: 1 }],
  ["male_female_child", { Male: 1, Female: 2, Children: 1 }],
] as const;

describe("screenshots", () => {
  it.each(modes)("counter in %s mode, and its ticket at 2 inches", async (mode, counts) => {
    const { page, context } = await open(1280, 1000);
    await watchPrinting(context);
    await seedOldSettings(context, {
      member_mode: mode,
      ticket_subtitle: "Main gate",
      logo_url: "/icons/icon-192x192.png",
    });
    await page.goto(base + "/");
    await page.getByRole("heading", { level: 1 }).waitFor();
    for (const [label, n] of Object.entries(counts)) {
      for (let i = 0; i < n; i++) {
        await page.getByRole("button", { name: `Increase ${label} count` }).click();
      }
    }
    await page.getByRole("button", { name: "Pay by UPI" }).click();
    await page.screenshot({ path: `${folder}counter-${mode}.png`, fullPage: true });

    await page.getByRole("button", { name: /^Generate and print ticket/ }).click();
    await page.getByRole("dialog").waitFor();
    await page.screenshot({ path: `${folder}confirm-${mode}.png` });
    await page.keyboard.press("Enter");
    await expect.poll(async () => (await printCalls(page)).length, { timeout: 10_000 }).toBe(1);

    // The ticket as the printer gets it: the frame's document, laid out for print, 192 px wide.
    const html = await page
      .locator("#__ticket_print_frame__")
      .evaluate((el: HTMLIFrameElement) => el.contentDocument?.documentElement.outerHTML ?? "");
    const paper = await context.newPage();
    await paper.setViewportSize({ width: 192, height: 800 });
    await paper.emulateMedia({ media: "print" });
    await paper.goto(base + "/manifest.json");
    await paper.setContent(`<!DOCTYPE html>${html}`, { waitUntil: "load" });
    const width = await paper.evaluate(() => document.body.getBoundingClientRect().width);
    expect(width).toBe(192);
    await paper.locator(".ticket").screenshot({ path: `${folder}ticket-${mode}.png` });
    await context.close();
  });

  it("counter on a narrow window", async () => {
    const { page, context } = await open(390, 844);
    await page.goto(base + "/");
    await page.getByRole("heading", { level: 1 }).waitFor();
    await page.screenshot({ path: `${folder}counter-narrow.png`, fullPage: true });
    await page.goto(base + "/admin");
    await page.getByRole("heading", { name: "Admin Login" }).waitFor();
    await page.screenshot({ path: `${folder}admin.png` });
    await page.goto(base + "/missing");
    await page.getByText("This page could not be found.").waitFor();
    await page.screenshot({ path: `${folder}not-found.png` });
    await context.close();
  });
});
