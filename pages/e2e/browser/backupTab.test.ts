// The admin console's Backup tab in a plain browser: "Backup Now", the "Latest" badge
// moving after a delete, and a restore that brings back a changed price.

import { describe, expect, it } from "vitest";
import { browserBackupKeys, firstSignIn, openTab } from "./adminSteps";
import { usePagesBrowser } from "./fixture";

const { base, open } = usePagesBrowser();

describe("the Backup tab", () => {
  it("makes backups, moves Latest after a delete and restores a changed price", async () => {
    const { page, context, errors } = await open(1280, 900);
    await firstSignIn(page, base);
    const price = page.getByLabel("🎟️ Member — ₹");
    await price.fill("120");
    await page.getByRole("button", { name: "Save Settings" }).click();
    await page.getByRole("button", { name: "Saved!" }).waitFor();

    await openTab(page, "Backup");
    expect(await page.getByRole("heading", { name: "Storage Locations" }).count()).toBe(0);
    await page.getByRole("heading", { name: "Saved Backups (0)" }).waitFor();
    await page.getByRole("button", { name: "Backup Now" }).click();
    await page.getByText("Backup created — 1 backup(s) stored.").waitFor();
    const lines = page.getByRole("list", { name: "Saved Backups" }).getByRole("listitem");
    await expect.poll(() => lines.count()).toBe(1);
    const [saved] = await browserBackupKeys(page);

    await openTab(page, "Prices");
    await price.fill("150");
    await page.getByRole("button", { name: "Save Settings" }).click();
    await page.getByRole("button", { name: "Saved!" }).waitFor();
    await openTab(page, "Backup");
    await page.getByRole("button", { name: "Backup Now" }).click();
    await page.getByText("Backup created — 2 backup(s) stored.").waitFor();
    expect(await lines.nth(0).getByText("Latest").count()).toBe(1);
    expect(await lines.nth(1).getByText("Latest").count()).toBe(0);

    await lines
      .nth(0)
      .getByRole("button", { name: /^Delete the backup of / })
      .click();
    await expect.poll(() => lines.count()).toBe(1);
    expect(await lines.nth(0).getByText("Latest").count()).toBe(1);
    expect(await browserBackupKeys(page)).toEqual([saved]);

    await lines
      .nth(0)
      .getByRole("button", { name: /^Restore / })
      .click();
    await page.getByText("Overwrite current data?").waitFor();
    await page.getByText(/\(0 transactions\)/).waitFor();
    await page.getByRole("button", { name: "Yes, Restore" }).click();
    await page.getByText("Data restored successfully.").waitFor();
    // The data before the restore was backed up first.
    await expect.poll(() => lines.count()).toBe(2);
    await openTab(page, "Prices");
    expect(await price.inputValue()).toBe("120");
    expect(errors).toEqual([]);
    await context.close();
  });
});
