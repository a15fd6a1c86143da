// The venue's data key in the real window, taken to another computer: the program folder
// (executable, data folder, backups) copied to a fresh home with no keyring entry and no key
// file. The records stay locked until their recovery key is typed; a wrong key changes nothing.
// Where no keyring runs, the key is kept in a file of the account's own, and the admin is told.

import { cpSync, mkdirSync, mkdtempSync, readFileSync, statSync } from "node:fs";
import { rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, expect, test } from "vitest";
import { start, waitUntil, type WindowApp } from "./harness";
import { printToFileChoices } from "./printToFile";
import { openAdmin, openTab, waitForText } from "./adminSteps";
import {
  acceptDefaultFolders,
  keepRecoveryKey,
  prepareTicket,
  printersFile,
} from "./ticketPrinter";
import { storeThrough } from "./windowStore";

const screenshots = fileURLToPath(new URL("../../test-results/screenshots/", import.meta.url));
const COUNTER = 'button[aria-label="Increase Members count"]';
const LOCKED = '[aria-labelledby="locked-title"]';
const CROCKFORD = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

const apps: WindowApp[] = [];
const folders: string[] = [];

afterAll(async () => {
  for (const app of apps) await app.stop({ keepFolder: true });
  for (const folder of folders) await rm(folder, { recursive: true, force: true, maxRetries: 10 });
});

function crc32(bytes: Uint8Array): number {
  let crc = 0xffffffff;
  for (const byte of bytes) {
    crc ^= byte;
    for (let bit = 0; bit < 8; bit++) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return (crc ^ 0xffffffff) >>> 0;
}

/** A well-formed recovery key of another venue: 32 random bytes, their check, in groups. */
function anotherVenuesRecoveryKey(): string {
  const key = crypto.getRandomValues(new Uint8Array(32));
  const crc = crc32(key);
  const bytes = [...key, crc >>> 24, (crc >>> 16) & 255, (crc >>> 8) & 255];
  let [buffer, bits, text] = [0, 0, ""];
  for (const byte of bytes) {
    buffer = ((buffer << 8) | byte) & 0xffff;
    bits += 8;
    while (bits >= 5) {
      text += CROCKFORD[(buffer >> (bits - 5)) & 31];
      bits -= 5;
    }
  }
  return text.match(/.{4}/g)!.join("-");
}

/** The recovery key with one character changed, as a slip of the finger would. */
function mistyped(key: string): string {
  const at = key.indexOf("-") + 1;
  const swapped = key[at] === "A" ? "B" : "A";
  return key.slice(0, at) + swapped + key.slice(at + 1);
}

async function typeRecoveryKey(app: WindowApp, text: string): Promise<void> {
  const field = await app.waitForElement("#locked-recovery-key");
  await app.executeScript("arguments[0].select();", field);
  await app.sendKeys(field, text);
  await app.click(await app.waitForElement(`${LOCKED} button[type="submit"]`));
}

async function refusal(app: WindowApp): Promise<string> {
  return app.text(await app.waitForElement(`${LOCKED} .start-problem`));
}

test("records moved to another computer open with their recovery key alone, and the counter goes on", async () => {
  const first = await start();
  apps.push(first);
  const recoveryKey = await acceptDefaultFolders(first);
  await writeFile(printersFile(first), printToFileChoices(first.folder));
  const sold = await (await prepareTicket(first, 2)).confirm();
  expect(sold.number).toMatch(/-ZUVO-001$/);
  const backup = await first.invoke<string | null>("record_backup");
  if (!backup.ok || backup.value === null) throw new Error("no backup was made");
  await first.stop({ keepFolder: true });

  // Another computer: the program's folder alone, in a home that never held the key.
  const other = mkdtempSync(join(tmpdir(), "duzov-moved-"));
  folders.push(other);
  cpSync(first.exeDir, join(other, "app"), { recursive: true });
  const moved = await start({ folder: other });
  apps.push(moved);
  await writeFile(printersFile(moved), printToFileChoices(moved.folder));
  const locked = await moved.text(await moved.waitForElement(LOCKED));
  expect(locked).toContain("The records are locked");
  expect(locked).toContain("Type the recovery key");
  mkdirSync(screenshots, { recursive: true });
  // The card fades in: a frame of one colour is a few kilobytes, the painted card many more.
  await waitUntil("the locked screen to be painted", async () => {
    const png = await moved.screenshot();
    return png.length > 20_000;
  });
  await moved.screenshot(join(screenshots, "window-records-locked.png"));

  // Wrong keys are refused with the reason, and nothing opens.
  await typeRecoveryKey(moved, mistyped(recoveryKey));
  expect(await refusal(moved)).toContain("a character is mistyped");
  await typeRecoveryKey(moved, anotherVenuesRecoveryKey());
  await waitUntil("the other venue's key to be refused", async () =>
    (await refusal(moved)).includes("does not open these records"),
  );
  expect(await moved.findElements(COUNTER)).toEqual([]);

  // The right one, typed in small letters as people do, opens every record.
  await typeRecoveryKey(moved, recoveryKey.toLowerCase());
  await moved.waitForElement(COUNTER);
  const store = await storeThrough(moved);
  expect((await store.getTransactions()).map((t) => t.ticket_number)).toEqual([sold.number]);
  expect(await store.restoreBackup(backup.value)).toEqual({ ok: true });
  // The restore goes on sealing its older rows through this window's session; a restart
  // while a script of that session is pending has left WebKitWebDriver unreachable.
  expect((await store.rewriteOlderRows()).finished).toBe(true);
  const next = await (await prepareTicket(moved, 1)).confirm();
  expect(next.number).toBe(sold.number.replace(/001$/, "002"));

  // The key is this computer's now: the next start opens without asking.
  await moved.restart();
  await moved.waitForElement(COUNTER);
  expect(await moved.findElements(LOCKED)).toEqual([]);
  const again = await storeThrough(moved);
  expect((await again.getTransactions()).map((t) => t.ticket_number)).toEqual([
    next.number,
    sold.number,
  ]);
});

test("with no keyring, the key is kept in a file of the account's alone, and the Backup tab says so", async () => {
  const app = await start({ keyring: false });
  apps.push(app);
  const recoveryKey = await acceptDefaultFolders(app);
  const keyFile = join(app.folder, "config", "zuvo-duzov", "data-key");
  expect(statSync(keyFile).mode & 0o777).toBe(0o600);
  expect(readFileSync(keyFile, "utf8")).toMatch(/^[A-Za-z0-9+/]{43}=\n$/);

  await openAdmin(app);
  await openTab(app, "backup");
  const card = '[aria-labelledby="data-key-title"]';
  await waitForText(app, `${card} .backup-text`, `In a file of this account: ${keyFile}`);
  await waitForText(app, `${card} .data-key-warning`, /No keyring service runs here/);
  await app.executeScript(`document.querySelector('${card}').scrollIntoView();`);
  await app.screenshot(join(screenshots, "window-data-key-file.png"));

  // The admin sees the same recovery key again.
  await app.click(await app.waitForElement(`${card} .data-key-show`));
  expect(await keepRecoveryKey(app)).toBe(recoveryKey);
});
