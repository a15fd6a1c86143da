// The Backup tab in the real window: a backup file written, listed and restored, and a new
// database folder that receives the records and is read from the next start.

import { existsSync, mkdirSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { openAdmin, openTab, waitForText } from "./adminSteps";
import { start, waitUntil, type WindowApp } from "./harness";
import { acceptDefaultFolders } from "./ticketPrinter";
import { storeThrough, type Store } from "./windowStore";

let app: WindowApp;
let store: Store;

beforeAll(async () => {
  app = await start();
  // A first start asks for the folders; the defaults serve.
  await acceptDefaultFolders(app);
  store = await openAdmin(app);
});

afterAll(async () => {
  await app?.stop();
});

const backupFolder = () => join(app.exeDir, "data", "backups");
const backupFiles = () =>
  existsSync(backupFolder()) ? readdirSync(backupFolder()).filter((f) => f.endsWith(".bak")) : [];

function sale(members: number) {
  return store.addTransaction({
    transaction_date: new Date().toISOString(),
    member_count: members,
    member_price: 100,
    total_amount: members * 100,
    currency: "INR",
    notes: null,
  });
}

describe("the Backup tab in the window", () => {
  test("a backup is written, listed and restored, after a backup of the current data", async () => {
    await sale(2);
    await store.saveSettings({ ...(await store.getSettings()), member_price: 120 });
    await openTab(app, "backup");
    await app.click(await app.waitForElement(".backup-now"));
    await waitForText(app, ".backup-message-ok", "Backup created — 1 backup(s) stored.");
    const [written] = backupFiles();
    expect(written).toMatch(/^backup_\d+\.bak$/);
    expect((await app.findElements(".backup-line")).length).toBe(1);
    await waitForText(app, ".backup-badge-latest", /^Latest$/i);

    await store.saveSettings({ ...(await store.getSettings()), member_price: 150 });
    await sale(3);
    await app.click(await app.waitForElement(".backup-restore"));
    await waitForText(app, ".backup-restore-scope", /\(1 transaction\)/);
    await app.click(await app.waitForElement(".backup-restore-yes"));
    await waitForText(app, ".backup-message-ok", "Data restored successfully.");

    expect((await store.getSettings()).member_price).toBe(120);
    expect(await store.getTransactions()).toHaveLength(1);
    // The data before the restore is a backup of its own, newer than the one restored.
    await waitUntil("the list to show both backups", async () =>
      (await app.findElements(".backup-line")).length === 2 ? true : undefined,
    );
    expect(backupFiles().sort()).toHaveLength(2);
    expect(backupFiles()).toContain(written);
  });

  test("a new database folder receives the records and is read from the next start", async () => {
    const before = (await store.getTransactions()).length;
    expect(before).toBeGreaterThan(0);
    const chosen = join(app.folder, "usb stick", "records");
    // The folder picker chooses folders that exist.
    mkdirSync(chosen, { recursive: true });
    await app.executeScript("window.scrollTo(0, 0);");
    const [dbPick] = await app.findElements(".folder-pick");
    await app.click(dbPick!);
    await app.answerFileDialog(chosen);
    await waitUntil("the field to show the chosen folder", async () =>
      (await app.executeScript<string>(
        `return document.getElementById("storage-db-dir").value;`,
      )) === chosen
        ? true
        : undefined,
    );
    await app.click(await app.waitForElement(".storage-save"));
    await waitForText(
      app,
      ".backup-message-ok",
      "Paths saved. Restart the app to apply the new locations.",
    );
    expect(existsSync(join(chosen, "morvane-records.db"))).toBe(true);

    // Until the restart the program goes on in the old file.
    await sale(4);
    const status = await app.invoke<{ file: string }>("record_status");
    expect(status).toMatchObject({
      ok: true,
      value: { file: join(app.exeDir, "data", "morvane-records.db") },
    });

    await app.restart();
    store = await storeThrough(app);
    const moved = await app.invoke<{ file: string }>("record_status");
    expect(moved).toMatchObject({ ok: true, value: { file: join(chosen, "morvane-records.db") } });
    expect(await store.getTransactions()).toHaveLength(before);
    // The old file stays as it was left, with the sale made after the change.
    const oldFile = join(app.exeDir, "data", "morvane-records.db");
    expect(existsSync(oldFile)).toBe(true);
  });
});
