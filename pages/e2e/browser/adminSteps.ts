// Steps of the admin console's browser tests, by the labels a person sees.

import type { Page } from "playwright-core";
import { expect } from "vitest";
import { defaultAdminPassword } from "../../src/store/secrets";

export const NEW_PASSWORD = "gate-keeper-7";

/** Fills the sign-in card and presses Login. */
export async function logIn(
  page: Page,
  { username = "admin", password = NEW_PASSWORD, remember = false } = {},
): Promise<void> {
  await page.getByRole("heading", { name: "Admin Login" }).waitFor();
  await page.getByLabel("Username", { exact: true }).fill(username);
  await page.getByLabel("Password", { exact: true }).fill(password);
  if (remember) await page.getByLabel("Stay logged in for 24 hours").check();
  await page.getByRole("button", { name: "Login" }).click();
}

/** The first sign-in of a fresh profile: the default password, then the forced change. */
export async function firstSignIn(page: Page, base: string, { remember = false } = {}) {
  await page.goto(base + "/admin");
  await logIn(page, { password: defaultAdminPassword, remember });
  const dialog = page.getByRole("dialog", { name: "Set a Secure Password" });
  await dialog.waitFor();
  await dialog.getByLabel("New Password", { exact: true }).fill(NEW_PASSWORD);
  await dialog.getByLabel("Confirm Password", { exact: true }).fill(NEW_PASSWORD);
  await dialog.getByRole("button", { name: "Set Password & Continue" }).click();
  await dialog.waitFor({ state: "detached" });
  await page.getByRole("heading", { name: "Admin Panel" }).waitFor();
}

export function openTab(page: Page, name: string) {
  return page.getByRole("tab", { name }).click();
}

/** Issues one ticket of members at the counter; gives its number once it is recorded. */
export async function issueMembersTicket(page: Page, members: number): Promise<string> {
  // The banner of the ticket before may still show: this one's is the one with a new number.
  const shown = () =>
    page.evaluate(() => document.querySelector(".success-number")?.textContent ?? null);
  const previous = await shown();
  const add = page.getByRole("button", { name: "Increase Members count" });
  for (let i = 0; i < members; i++) await add.click();
  await page.getByRole("button", { name: /^Generate and print ticket for / }).click();
  await page.getByRole("button", { name: /^Confirm and print ticket — total / }).click();
  const banner = page.getByRole("status").filter({ hasText: "printed & recorded." });
  await banner.waitFor();
  await expect.poll(shown, { timeout: 30_000 }).not.toBe(previous);
  const number = (await shown()) ?? "";
  expect(number).toMatch(/^\d{8}-ZUVO-\d{3}$/);
  return number;
}

/** The keys of the backups a plain browser holds, newest first. */
export function browserBackupKeys(page: Page): Promise<string[]> {
  return page.evaluate(
    () =>
      new Promise<string[]>((resolve, reject) => {
        const open = indexedDB.open("zuvo-duzov-backups");
        open.onerror = () => reject(open.error ?? new Error("the browser database failed"));
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains("backups")) return resolve([]);
          const keys = db.transaction("backups").objectStore("backups").getAllKeys();
          keys.onsuccess = () => resolve(keys.result.map(String).sort().reverse());
          keys.onerror = () => reject(keys.error ?? new Error("the browser database failed"));
        };
      }),
  );
}

/** The stored text of one backup of a plain browser. */
export function browserBackupText(page: Page, key: string): Promise<string> {
  return page.evaluate(
    (key) =>
      new Promise<string>((resolve, reject) => {
        const open = indexedDB.open("zuvo-duzov-backups");
        open.onerror = () => reject(open.error ?? new Error("the browser database failed"));
        open.onsuccess = () => {
          const value = open.result.transaction("backups").objectStore("backups").get(key);
          value.onsuccess = () => resolve(String(value.result));
          value.onerror = () => reject(value.error ?? new Error("the browser database failed"));
        };
      }),
    key,
  );
}

/** Replaces the body of a stored row of the page's record database, keeping its place. */
export function replaceRowBody(page: Page, kind: string, id: string, body: string): Promise<void> {
  return page.evaluate(
    ({ kind, id, body }) =>
      new Promise<void>((resolve, reject) => {
        const open = indexedDB.open("zuvo-duzov-records");
        open.onerror = () => reject(open.error ?? new Error("the browser database failed"));
        open.onsuccess = () => {
          const tx = open.result.transaction("rows", "readwrite");
          const rows = tx.objectStore("rows");
          const row = rows.get([kind, id]);
          row.onsuccess = () => {
            if (!row.result) return reject(new Error(`no ${kind} row ${id} in the page`));
            rows.put({ ...row.result, body });
          };
          tx.oncomplete = () => resolve();
          tx.onerror = () => reject(tx.error ?? new Error("the browser database failed"));
        };
      }),
    { kind, id, body },
  );
}

/** The stored body of a row of the page's record database. */
export function rowBody(page: Page, kind: string, id: string): Promise<string> {
  return page.evaluate(
    ({ kind, id }) =>
      new Promise<string>((resolve, reject) => {
        const open = indexedDB.open("zuvo-duzov-records");
        open.onerror = () => reject(open.error ?? new Error("the browser database failed"));
        open.onsuccess = () => {
          const row = open.result.transaction("rows").objectStore("rows").get([kind, id]);
          row.onsuccess = () => {
            const found = row.result as { body: string } | undefined;
            if (found) resolve(found.body);
            else reject(new Error(`no ${kind} row ${id}`));
          };
          row.onerror = () => reject(row.error ?? new Error("the browser database failed"));
        };
      }),
    { kind, id },
  );
}
