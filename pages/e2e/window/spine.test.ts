// The road of one ticket in the real window: first-run folder choice, a ticket
// issued at the counter, the record database beside the program, and the records
// still there after the web view's own storage is gone.

import { existsSync, mkdirSync } from "node:fs";
import { rm } from "node:fs/promises";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { start, waitUntil, type WindowApp } from "./harness";
import { keepRecoveryKey } from "./ticketPrinter";
import { PrintedTickets } from "./printedTickets";
import { storeThrough } from "./windowStore";

let app: WindowApp;
let folder = "";

beforeAll(async () => {
  app = await start();
  folder = app.folder;
});

afterAll(async () => {
  await app?.stop();
  // The second run was started over the first run's folder, which it does not own.
  if (folder) await rm(folder, { recursive: true, force: true });
});

const screenshots = fileURLToPath(new URL("../../test-results/screenshots/", import.meta.url));
const STORAGE_DIALOG = '[role="dialog"][aria-labelledby="storage-title"]';

/** The ticket numbers in the record database, read with the store's own code through the host. */
async function storedTickets(): Promise<string[]> {
  const store = await storeThrough(app);
  return (await store.getTransactions()).map((t) => t.ticket_number);
}

async function button(label: string) {
  return app.waitForElement(`button[aria-label="${label}"]`);
}

/** Issues a one-person ticket, waits until the printer has it, and returns its number. */
async function issueTicket(): Promise<string> {
  const printed = new PrintedTickets(app);
  printed.clear();
  await app.click(await button("Increase Members count"));
  await app.click(await button("Generate and print ticket for 1 person"));
  await app.click(await app.waitForElement('button[aria-label^="Confirm and print ticket"]'));
  const number = await app.text(await app.waitForElement(".success-number"));
  let onPaper: string | undefined;
  await waitUntil("the ticket to come out of the printer", () => {
    onPaper ??= printed.take();
    return onPaper !== undefined;
  });
  expect(onPaper).toBe(number);
  return number;
}

describe("the road of one ticket", () => {
  let first = "";

  test("a first start asks for the storage folders; Use Defaults closes the dialog", async () => {
    const dialog = await app.waitForElement(STORAGE_DIALOG);
    expect(await app.text(dialog)).toContain("Choose Storage Locations");
    const fields = await app.executeScript<string[]>(
      `return [...document.querySelectorAll(".storage-field input")].map((f) => f.value);`,
    );
    expect(fields).toEqual([join(app.exeDir, "data"), join(app.exeDir, "data", "backups")]);
    mkdirSync(screenshots, { recursive: true });
    await waitUntil("the dialog to be painted", async () => {
      const png = await app.screenshot();
      return png.length > 20_000;
    });
    await app.screenshot(join(screenshots, "window-first-run.png"));

    await app.click(await app.waitForElement(".storage-actions button:first-child"));
    await waitUntil(
      "the dialog to close",
      async () => (await app.findElements(STORAGE_DIALOG)).length === 0,
    );
    expect(existsSync(join(app.exeDir, "paths.json"))).toBe(true);

    // The data key made at this first start: its recovery key is shown once.
    // Shot once the key is read and the dialog has faded in (every animation of the page done).
    await waitUntil("the recovery key's dialog to stand still", () =>
      app.executeScript<boolean>(
        `return document.querySelector('[aria-labelledby="recovery-key-title"] .recovery-key-text') !== null
           && document.getAnimations().every((a) => a.playState === "finished");`,
      ),
    );
    await app.screenshot(join(screenshots, "window-recovery-key.png"));
    expect(await keepRecoveryKey(app)).toMatch(
      /^[0-9A-HJKMNP-TV-Z]{4}(-[0-9A-HJKMNP-TV-Z]{4}){13}$/,
    );
  });

  test("an issued ticket is in the record database by the time it prints", async () => {
    first = await issueTicket();
    expect(first).toMatch(/^\d{8}-ZUVO-001$/);
    expect(await storedTickets()).toEqual([first]);
    expect(existsSync(join(app.exeDir, "data", "morvane-records.db"))).toBe(true);
    expect(existsSync(join(app.exeDir, "data", "morvane-data.enc"))).toBe(false);
  });

  test("after the web view's storage is removed, the ticket comes back and the serial continues", async () => {
    await app.stop({ keepFolder: true });
    const webViewData = join(app.dataHome, "com.zuvo.duzov");
    expect(existsSync(webViewData)).toBe(true);
    await rm(webViewData, { recursive: true, force: true });

    app = await start({ folder });
    await app.waitForElement('button[aria-label="Increase Members count"]');
    expect(await app.findElements(STORAGE_DIALOG)).toEqual([]);
    expect(await storedTickets()).toEqual([first]);

    const next = await issueTicket();
    await app.screenshot(join(screenshots, "window-counter.png"));
    expect(next).toBe(first.replace(/-001$/, "-002"));
    expect(await storedTickets()).toEqual([next, first]);
  });
});
