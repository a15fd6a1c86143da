import { describe, expect, it } from "vitest";
import { defaultAdminPassword } from "../../src/store/secrets";
import {
  NEW_PASSWORD,
  browserBackupKeys,
  browserBackupText,
  firstSignIn,
  issueMembersTicket,
  logIn,
  openTab,
  replaceRowBody,
  rowBody,
} from "./adminSteps";
import { usePagesBrowser } from "./fixture";
import { printCalls, watchPrinting } from "./printWatch";
import { openPageBody, readStoredRecords, sealPageBody } from "./storeReader";

const { base, open } = usePagesBrowser();

/** A 1 × 1 PNG picture. */
const TINY_PNG = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==",
  "base64",
);

describe("signing in to the admin console", () => {
  it("forces a new password after the first sign-in, refuses a short one, then opens the console", async () => {
    const { page, context, errors } = await open();
    await page.goto(base + "/admin");
    await logIn(page, { password: defaultAdminPassword });
    const dialog = page.getByRole("dialog", { name: "Set a Secure Password" });
    await dialog.waitFor();
    expect(await dialog.getByLabel("Username", { exact: true }).inputValue()).toBe("admin");
    await dialog.getByLabel("New Password", { exact: true }).fill("five5");
    await dialog.getByLabel("Confirm Password", { exact: true }).fill("five5");
    await dialog.getByRole("button", { name: "Set Password & Continue" }).click();
    expect(await dialog.getByRole("alert").textContent()).toBe(
      "Password must be at least 6 characters",
    );

    await dialog.getByLabel("New Password", { exact: true }).fill(NEW_PASSWORD);
    await dialog.getByLabel("Confirm Password", { exact: true }).fill(NEW_PASSWORD);
    await dialog.getByRole("button", { name: "Set Password & Continue" }).click();
    await dialog.waitFor({ state: "detached" });
    await page.getByRole("heading", { name: "Admin Panel" }).waitFor();
    expect(await page.getByRole("tab", { selected: true }).textContent()).toBe("Prices");

    await page.getByRole("button", { name: "Logout" }).click();
    await logIn(page, { password: defaultAdminPassword });
    await page.getByRole("alert").filter({ hasText: "Invalid username or password" }).waitFor();
    await logIn(page, { password: NEW_PASSWORD });
    await page.getByRole("heading", { name: "Admin Panel" }).waitFor();
    expect(await page.getByRole("dialog").count()).toBe(0);
    expect(errors).toEqual([]);
    await context.close();
  });

  it("stays signed in across a reload and a new window only when asked to", async () => {
    const { page, context } = await open();
    await firstSignIn(page, base, { remember: false });
    await page.getByRole("button", { name: "Logout" }).click();

    // Without the box, a new window of the same profile (a new session) asks again.
    await logIn(page);
    await page.getByRole("heading", { name: "Admin Panel" }).waitFor();
    const second = await context.newPage();
    await second.goto(base + "/admin");
    await second.getByRole("heading", { name: "Admin Login" }).waitFor();
    await second.close();

    await page.getByRole("button", { name: "Logout" }).click();
    await logIn(page, { remember: true });
    await page.getByRole("heading", { name: "Admin Panel" }).waitFor();
    await page.reload();
    await page.getByRole("heading", { name: "Admin Panel" }).waitFor();
    const third = await context.newPage();
    await third.goto(base + "/admin");
    await third.getByRole("heading", { name: "Admin Panel" }).waitFor();

    await third.getByRole("button", { name: "Logout" }).click();
    await third.getByRole("heading", { name: "Admin Login" }).waitFor();
    const fourth = await context.newPage();
    await fourth.goto(base + "/admin");
    await fourth.getByRole("heading", { name: "Admin Login" }).waitFor();
    await context.close();
  });
});

describe("prices and ticket style", () => {
  it("prints the next ticket at a price changed on the Prices tab and saved from the Style tab", async () => {
    const { page, context, errors } = await open();
    await watchPrinting(context);
    await firstSignIn(page, base);
    const price = page.getByLabel("🎟️ Member — ₹");
    await price.fill("-5");
    expect(await page.getByRole("alert").textContent()).toContain("cannot be negative");
    await openTab(page, "Style");
    const save = page.getByRole("button", { name: "Save Settings" });
    expect(await save.isDisabled()).toBe(true);
    await openTab(page, "Prices");
    await price.fill("120");
    expect(await page.getByRole("alert").count()).toBe(0);
    await openTab(page, "Style");
    await save.click();
    await page.getByRole("button", { name: "Saved!" }).waitFor();
    expect((await readStoredRecords(page)).settings.member_price).toBe(120);

    await page.getByRole("link", { name: "Counter" }).click();
    const number = await issueMembersTicket(page, 2);
    await expect.poll(async () => (await printCalls(page)).length, { timeout: 10_000 }).toBe(1);
    const ticket = (await printCalls(page))[0]!.ticket;
    expect(ticket).toContain(number);
    expect(ticket).toContain("2 Members × ₹120.00 = ₹240.00");
    expect(errors).toEqual([]);
    await context.close();
  });

  it("redraws the preview at every keystroke, from either tab", async () => {
    const { page, context } = await open();
    await firstSignIn(page, base);
    await page.getByLabel("Currency Symbol").fill("$");
    await page.getByLabel("🎟️ Member — $").fill("40");
    await openTab(page, "Style");
    const preview = page.locator(".ticket-preview");
    expect(await preview.locator(".tp-total").textContent()).toBe("$120.00");

    const title = page.getByLabel("Title", { exact: true });
    await title.fill("");
    expect(await preview.locator(".tp-title").textContent()).toBe("Duzov Ticket");
    await title.focus();
    let typed = "";
    for (const key of "Gate 7") {
      await page.keyboard.type(key);
      typed += key;
      expect(await preview.locator(".tp-title").textContent()).toBe(typed);
    }
    await page.getByLabel("Footer Text").fill("");
    expect(await preview.locator(".tp-footer").count()).toBe(0);
    await page.getByRole("switch", { name: /^Show date & time/ }).click();
    expect(await preview.getByText("Date", { exact: true }).count()).toBe(0);
    expect(
      await page.getByRole("switch", { name: /^Show date & time/ }).getAttribute("aria-checked"),
    ).toBe("false");
    await page.getByLabel("Primary (header & members)").fill("#112233");
    expect(await preview.locator(".tp-title").evaluate((el) => getComputedStyle(el).color)).toBe(
      "rgb(17, 34, 51)",
    );
    await context.close();
  });

  it("keeps a logo picture chosen from the computer and prints it; refuses what is not a picture", async () => {
    const { page, context, errors } = await open();
    await watchPrinting(context);
    await firstSignIn(page, base);
    await openTab(page, "Style");
    const picker = page.locator('input[type="file"]');
    await picker.setInputFiles({
      name: "notes.png",
      mimeType: "image/png",
      buffer: Buffer.from("hello"),
    });
    await page
      .getByRole("alert")
      .filter({ hasText: "notes.png is not a PNG, JPEG or SVG picture" })
      .waitFor();
    await picker.setInputFiles({ name: "gate.png", mimeType: "image/png", buffer: TINY_PNG });
    // The picture is read asynchronously; the field changes once it has been read.
    await expect
      .poll(() => page.getByLabel("Logo URL").inputValue(), { timeout: 10_000 })
      .toMatch(/^Picture from this computer \(PNG/);
    const logo = page.locator(".ticket-preview img");
    expect(await logo.getAttribute("src")).toMatch(/^data:image\/png;base64,/);
    expect(await logo.evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth)).toBe(
      1,
    );
    await page.getByRole("button", { name: "Save Settings" }).click();
    await page.getByRole("button", { name: "Saved!" }).waitFor();

    await page.getByRole("link", { name: "Counter" }).click();
    await issueMembersTicket(page, 1);
    await expect.poll(async () => (await printCalls(page)).length, { timeout: 10_000 }).toBe(1);
    const printed = page.frameLocator("#__ticket_print_frame__").locator("img.logo");
    expect(await printed.getAttribute("src")).toBe(
      `data:image/png;base64,${TINY_PNG.toString("base64")}`,
    );
    expect(errors).toEqual([]);
    await context.close();
  });
});

describe("switching the counting mode", () => {
  it("backs up first, empties the transactions and restarts the numbering at 001", async () => {
    const { page, context, errors } = await open();
    await watchPrinting(context);
    await page.goto(base + "/");
    await issueMembersTicket(page, 1);
    await issueMembersTicket(page, 2);
    expect((await readStoredRecords(page)).transactions).toHaveLength(2);

    await firstSignIn(page, base);
    await page.getByRole("radio", { name: /^Members only/ }).click();
    expect(await page.getByRole("dialog").count()).toBe(0);
    await page.getByRole("radio", { name: /^Adult \+ Child/ }).click();
    const dialog = page.getByRole("dialog", { name: "Change Member Count Mode?" });
    expect(await dialog.textContent()).toContain("A backup of all records is made first");
    await dialog.getByRole("button", { name: "Yes, Clear & Switch" }).click();
    await dialog.waitFor({ state: "detached" });
    const note = page.getByRole("status").filter({ hasText: "Switched to Adult + Child." });
    await note.waitFor();

    const records = await readStoredRecords(page);
    expect(records.transactions).toEqual([]);
    expect(records.serialIds).toEqual([]);
    expect(records.settings.member_mode).toBe("adult_child");
    expect(await note.textContent()).toMatch(
      /kept in the backup of .+, in this browser's own storage \(Admin → Backup\)\.$/,
    );
    const keys = await browserBackupKeys(page);
    expect(keys).toHaveLength(1);
    const backupBody = await browserBackupText(page, keys[0]!);
    const backup = JSON.parse((await openPageBody(page, "backup", "document", backupBody))!) as {
      transactions: { member_count: number }[];
    };
    expect(backup.transactions.map((t) => t.member_count)).toEqual([2, 1]);
    expect(await page.getByRole("radio", { checked: true }).textContent()).toContain(
      "Adult + Child",
    );
    expect(await page.getByLabel("👤 Adult — ₹").count()).toBe(1);

    await page.getByRole("link", { name: "Counter" }).click();
    await page.getByRole("button", { name: "Increase Adults count" }).click();
    await page.getByRole("button", { name: /^Generate and print ticket for / }).click();
    await page.getByRole("button", { name: /^Confirm and print ticket — total / }).click();
    await page.getByRole("status").filter({ hasText: "printed & recorded." }).waitFor();
    expect(await page.locator(".success-number").textContent()).toMatch(/^\d{8}-ZUVO-001$/);
    expect(errors).toEqual([]);
    await context.close();
  });
});

describe("messaging settings", () => {
  it("reads a stored channel that says enabled as disabled, and saves it so", async () => {
    const { page, context, errors } = await open();
    await firstSignIn(page, base);
    await openTab(page, "Messaging");
    await page.getByLabel("Provider").first().selectOption("smtp");
    await page.getByLabel("Host").fill("smtp.venue.test");
    await page.getByRole("button", { name: "Save Email Config" }).click();
    await page.getByRole("button", { name: "Saved" }).waitFor();

    const enabled = { enabled: true, provider: "smtp", host: "smtp.venue.test", password: "pw-1" };
    const sealed = await sealPageBody(page, "messaging", "email", JSON.stringify(enabled));
    await replaceRowBody(page, "messaging", "email", sealed);
    await page.reload();
    await openTab(page, "Messaging");
    expect(await page.getByLabel("Host").inputValue()).toBe("smtp.venue.test");
    const secret = page.getByLabel("Password", { exact: true });
    expect(await secret.getAttribute("type")).toBe("password");
    await page.getByRole("button", { name: "Save Email Config" }).click();
    await page.getByRole("button", { name: "Saved" }).waitFor();

    const copy = await rowBody(page, "messaging", "email");
    expect(copy).not.toContain("pw-1");
    expect(JSON.parse((await openPageBody(page, "messaging", "email", copy))!)).toMatchObject({
      enabled: false,
      host: "smtp.venue.test",
      port: 587,
      password: "pw-1",
    });
    expect(errors).toEqual([]);
    await context.close();
  });
});
