// Pictures of the admin console, each tab and dialog, written to
// test-results/screenshots for a person to look at.

import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { beforeAll, describe, it } from "vitest";
import { defaultAdminPassword } from "../../src/store/secrets";
import { NEW_PASSWORD, firstSignIn, logIn, openTab } from "./adminSteps";
import { usePagesBrowser } from "./fixture";

const { base, open } = usePagesBrowser();
const folder = fileURLToPath(new URL("../../test-results/screenshots/", import.meta.url));

beforeAll(() => {
  mkdirSync(folder, { recursive: true });
});

/** A still picture; a whole page is taken from its top, so the sticky header stays there. */
async function shoot(page: Page, name: string, fullPage = false) {
  if (fullPage) await page.evaluate(() => window.scrollTo(0, 0));
  await page.screenshot({ path: `${folder}${name}.png`, fullPage, animations: "disabled" });
}

describe("admin screenshots", () => {
  it("sign-in card, forced change, every tab and the mode switch", async () => {
    const { page, context } = await open(1280, 900);
    await page.goto(base + "/admin");
    await page.getByRole("heading", { name: "Admin Login" }).waitFor();
    await logIn(page, { password: "wrong" });
    await page.getByRole("alert").waitFor();
    await shoot(page, "admin-login");

    await logIn(page, { password: defaultAdminPassword });
    const dialog = page.getByRole("dialog", { name: "Set a Secure Password" });
    await dialog.waitFor();
    await dialog.getByLabel("New Password", { exact: true }).fill("short");
    await dialog.getByRole("button", { name: "Set Password & Continue" }).click();
    await dialog.getByRole("alert").waitFor();
    await shoot(page, "admin-forced-password");
    await dialog.getByLabel("New Password", { exact: true }).fill(NEW_PASSWORD);
    await dialog.getByLabel("Confirm Password", { exact: true }).fill(NEW_PASSWORD);
    await dialog.getByRole("button", { name: "Set Password & Continue" }).click();
    await dialog.waitFor({ state: "detached" });

    await page.getByLabel("🎟️ Member — ₹").fill("-20");
    await page.getByLabel("Current Password").fill("not-it");
    await page.getByRole("button", { name: "Update Credentials" }).click();
    await page.getByRole("alert").filter({ hasText: "Current password is incorrect" }).waitFor();
    await shoot(page, "admin-prices", true);
    await page.getByLabel("🎟️ Member — ₹").fill("100");

    await page.getByRole("radio", { name: /^Male \+ Female \+ Child/ }).click();
    await page.getByRole("dialog", { name: "Change Member Count Mode?" }).waitFor();
    await shoot(page, "admin-mode-switch");
    await page.getByRole("button", { name: "Yes, Clear & Switch" }).click();
    await page.getByRole("status").filter({ hasText: "Switched to" }).waitFor();
    await shoot(page, "admin-prices-three", true);

    await openTab(page, "Style");
    await page.getByLabel("Subtitle").fill("Main gate");
    await page.locator('input[type="file"]').setInputFiles({
      name: "gate.svg",
      mimeType: "image/svg+xml",
      buffer: Buffer.from(
        '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><circle cx="20" cy="20" r="18" fill="#8B5E3C"/></svg>',
      ),
    });
    await page.getByRole("button", { name: "Save Settings" }).click();
    await page.getByRole("button", { name: "Saved!" }).waitFor();
    await shoot(page, "admin-style", true);

    for (const tab of ["Reports", "Backup"]) {
      await openTab(page, tab);
      await shoot(page, `admin-${tab.toLowerCase()}`);
    }

    await openTab(page, "Messaging");
    await page.getByLabel("Provider").first().selectOption("smtp");
    await page.getByLabel("Provider").nth(2).selectOption("cloud_api");
    await page.getByLabel("Sender ID (6-char DLT)").fill("abcdefgh");
    await shoot(page, "admin-messaging", true);
    await context.close();
  });

  it("the dashboard and the sign-in card on a narrow window", async () => {
    const { page, context } = await open(390, 844);
    await firstSignIn(page, base);
    await shoot(page, "admin-narrow", true);
    await openTab(page, "Style");
    await shoot(page, "admin-style-narrow", true);
    await page.getByRole("button", { name: "Logout" }).click();
    await page.getByRole("heading", { name: "Admin Login" }).waitFor();
    await shoot(page, "admin-login-narrow");
    await context.close();
  });
});
