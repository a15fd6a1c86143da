// The road of one ticket in the real window: first-run folder choice, a ticket
// issued at the counter, the database file beside the program, and the records
// coming back from that file after the web view's own storage is gone.

import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { rm } from "node:fs/promises";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { resolveBuildSettings } from "../../build-settings";
import { start, waitUntil, type WindowApp } from "./harness";

// The store reads its build settings from this global; the window tests have no bundler to define it.
Object.assign(globalThis, { __DUZOV_BUILD_SETTINGS__: resolveBuildSettings(process.env) });
const store = await import("../../src/store");
const { openWithPassphrase } = await import("../../src/store/envelope");
const { databasePassphrase } = await import("../../src/store/secrets");
const { MemoryStorage } = await import("../../src/store/testing/memory-storage");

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

/** The tickets held by a set of storage entries, read with the store's own code. */
function ticketsIn(entries: Record<string, string>): string[] {
  const local = new MemoryStorage();
  for (const [key, value] of Object.entries(entries)) local.setItem(key, value);
  store.setStorageAreas({ local, session: new MemoryStorage() });
  return store.getTransactions().map((t) => t.ticket_number);
}

function databaseFile(): string {
  return join(app.exeDir, "data", "morvane-data.enc");
}

/** The snapshot in the database file, or undefined while there is none. */
function databaseSnapshot(): Record<string, string> | undefined {
  if (!existsSync(databaseFile())) return undefined;
  const plain = openWithPassphrase(readFileSync(databaseFile(), "utf8"), databasePassphrase);
  return plain ? (JSON.parse(plain) as Record<string, string>) : undefined;
}

function pageStorage(): Promise<Record<string, string>> {
  return app.executeScript(`
    const all = {};
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i);
      all[key] = localStorage.getItem(key);
    }
    return all;`);
}

async function button(label: string) {
  return app.waitForElement(`button[aria-label="${label}"]`);
}

/**
 * Issues a one-person ticket and returns its number. The frame's print call is
 * swapped for a recorder first: the system print dialog is not part of this road.
 */
async function issueTicket(): Promise<string> {
  await app.executeScript(`
    window.__printed = [];
    const contentWindow = Object.getOwnPropertyDescriptor(HTMLIFrameElement.prototype, "contentWindow");
    Object.defineProperty(HTMLIFrameElement.prototype, "contentWindow", {
      configurable: true,
      get() {
        const view = contentWindow.get.call(this);
        if (view && this.id === "__ticket_print_frame__") {
          view.print = () => window.__printed.push(this.contentDocument.title);
        }
        return view;
      },
    });`);
  await app.click(await button("Increase Members count"));
  await app.click(await button("Generate and print ticket for 1 person"));
  await app.click(await app.waitForElement('button[aria-label^="Confirm and print ticket"]'));
  const number = await app.text(await app.waitForElement(".success-number"));
  await waitUntil("the ticket to go to the printer", () =>
    app.executeScript<boolean>("return window.__printed.length === 1;"),
  );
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
  });

  test("an issued ticket is in the database file within a second", async () => {
    first = await issueTicket();
    expect(first).toMatch(/^\d{8}-ZUVO-001$/);
    const issuedAt = Date.now();
    await waitUntil(
      "the ticket in morvane-data.enc",
      () => {
        const snapshot = databaseSnapshot();
        return snapshot !== undefined && ticketsIn(snapshot).includes(first);
      },
      1000,
      20,
    );
    expect(Date.now() - issuedAt).toBeLessThanOrEqual(1000);
  });

  test("after the web view's storage is removed, the ticket comes back and the serial continues", async () => {
    await app.stop({ keepFolder: true });
    const webViewData = join(app.dataHome, "com.zuvo.duzov");
    expect(existsSync(webViewData)).toBe(true);
    await rm(webViewData, { recursive: true, force: true });

    app = await start({ folder });
    await app.waitForElement('button[aria-label="Increase Members count"]');
    expect(await app.findElements(STORAGE_DIALOG)).toEqual([]);
    expect(ticketsIn(await pageStorage())).toEqual([first]);

    const next = await issueTicket();
    await app.screenshot(join(screenshots, "window-counter.png"));
    expect(next).toBe(first.replace(/-001$/, "-002"));
    expect(ticketsIn(await pageStorage())).toEqual([next, first]);
  });
});
