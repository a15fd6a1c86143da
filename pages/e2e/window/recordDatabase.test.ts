// The record database in the real window: an older version's database file is imported
// at the first start and left as it was; a damaged database is never replaced behind the
// operator's back; a second copy of the program does not open the same records.

import { spawn } from "node:child_process";
import {
  copyFileSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  writeFileSync,
} from "node:fs";
import { rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, expect, test } from "vitest";
import { start, waitUntil, type WindowApp } from "./harness";
import { storeThrough } from "./windowStore";

// A database file of an older version, sealed by the openssl command (see its script),
// and the identifier of the machine whose passphrase sealed its records.
const seedFile = fileURLToPath(new URL("../../src/testing/seed-database.enc", import.meta.url));
const SEED_MACHINE = "4c4c4544-0042-3610-8053-b7c04f4d3732";
const SEED_TICKETS = ["20250314-ZUVO-002", "20250314-ZUVO-001"];
const screenshots = fileURLToPath(new URL("../../test-results/screenshots/", import.meta.url));
const NOTICE = '[role="alertdialog"][aria-labelledby="damaged-title"]';

const folder = mkdtempSync(join(tmpdir(), "duzov-records-"));
const dataDir = join(folder, "app", "data");
const databaseFile = join(dataDir, "morvane-records.db");
let app: WindowApp;

beforeAll(async () => {
  mkdirSync(dataDir, { recursive: true });
  copyFileSync(seedFile, join(dataDir, "morvane-data.enc"));
  writeFileSync(join(dataDir, ".device-id"), SEED_MACHINE);
  writeFileSync(join(folder, "app", "paths.json"), '{\n  "db_dir": null,\n  "backup_dir": null\n}');
  app = await start({ folder });
});

afterAll(async () => {
  await app?.stop();
  await rm(folder, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
});

async function storedTickets(): Promise<string[]> {
  const store = await storeThrough(app);
  return (await store.getTransactions()).map((t) => t.ticket_number);
}

test("the first start imports an older version's database file and leaves it as it was", async () => {
  await app.waitForElement('button[aria-label="Increase Members count"]');
  await waitUntil("the imported header line", () =>
    app.executeScript<boolean>(
      `return document.querySelector(".app-header-title")?.textContent === "Fort Gate";`,
    ),
  );
  expect(await storedTickets()).toEqual(SEED_TICKETS);
  expect(readFileSync(join(dataDir, "morvane-data.enc"))).toEqual(readFileSync(seedFile));

  // A second start imports nothing twice.
  await app.restart();
  await app.waitForElement('button[aria-label="Increase Members count"]');
  expect(await storedTickets()).toEqual(SEED_TICKETS);
});

test("a damaged database is kept and named; only the operator's click restores the newest backup", async () => {
  const backup = await app.invoke<string | null>("record_backup");
  // eslint-disable-next-line @typescript-eslint/no-unsafe-assignment -- vitest types its asymmetric matchers as any
  expect(backup).toMatchObject({ ok: true, value: expect.stringMatching(/^backup_\d+\.bak$/) });
  await app.stop({ keepFolder: true });
  const damage = "this is not a database, whatever it once was\n".repeat(200);
  writeFileSync(databaseFile, damage);
  for (const name of readdirSync(dataDir)) {
    if (/^morvane-records\.db-(wal|shm)$/.test(name)) await rm(join(dataDir, name));
  }

  app = await start({ folder });
  const notice = await app.waitForElement(NOTICE);
  const text = await app.text(notice);
  expect(text).toContain("The record database could not be opened");
  expect(text).toContain(databaseFile);
  expect(await app.findElements('button[aria-label="Increase Members count"]')).toEqual([]);
  expect(readFileSync(databaseFile, "utf8")).toBe(damage);
  mkdirSync(screenshots, { recursive: true });
  await app.screenshot(join(screenshots, "window-damaged-database.png"));

  await app.click(await app.waitForElement(`${NOTICE} button`));
  await app.waitForElement('button[aria-label="Increase Members count"]');
  expect(await storedTickets()).toEqual(SEED_TICKETS);
  const setAside = readdirSync(dataDir).filter((name) =>
    /^morvane-records\.damaged-\d+\.db$/.test(name),
  );
  expect(setAside).toHaveLength(1);
  expect(readFileSync(join(dataDir, setAside[0]!), "utf8")).toBe(damage);
});

test("a second copy of the program refuses to start and names the database file", async () => {
  const second = spawn(app.exePath, ["--automation"], {
    env: app.env,
    stdio: ["ignore", "ignore", "pipe"],
  });
  let stderr = "";
  second.stderr.setEncoding("utf8").on("data", (text: string) => (stderr += text));
  const code = await new Promise<number | null>((done) => second.once("exit", done));
  expect(code).not.toBe(0);
  expect(stderr).toContain("already running");
  expect(stderr).toContain(databaseFile);
  // The first copy goes on working.
  await waitUntil("the first copy to answer", async () => (await storedTickets()).length === 2);
});
