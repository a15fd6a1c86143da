// The records a page stored, read and changed through the store's own code: the
// page's record database (IndexedDB) is copied into an in-memory one here, read or
// changed with the build's passphrases, and for a change copied back into the page.

import "fake-indexeddb/auto";
import { IDBFactory } from "fake-indexeddb";
import type { BrowserContext, Page } from "playwright-core";
import {
  getCommissions,
  getDayCloses,
  getDayReopens,
  getExpenses,
  getReprints,
  getVoids,
  getSettings,
  getTransactions,
  saveSettings,
} from "../../src/store";
import { createBrowserRows } from "../../src/store/browserRows";
import { readDeviceRow } from "../../src/store/deviceIdentity";
import { adoptDeviceId } from "../../src/store/passphrase";
import { setRecordRows } from "../../src/store/rowStore";
import type { Settings } from "../../src/store/types";

const RECORDS_DB = "zuvo-duzov-records";

interface DatabaseCopy {
  version: number;
  stores: {
    name: string;
    keyPath: string | string[] | null;
    indexes: { name: string; keyPath: string | string[]; unique: boolean }[];
    keys: unknown[];
    values: unknown[];
  }[];
}

// The two functions below run in the page as well as here: they use nothing from outside.

/** Every object store of the database with its records; null when there is no such database. */
async function copyDatabase(name: string): Promise<DatabaseCopy | null> {
  function settled<T>(request: IDBRequest<T>): Promise<T> {
    return new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error ?? new Error("the browser database failed"));
    });
  }
  if (!(await indexedDB.databases()).some((db) => db.name === name)) return null;
  const db = await settled(indexedDB.open(name));
  const copy: DatabaseCopy = { version: db.version, stores: [] };
  for (const storeName of Array.from(db.objectStoreNames)) {
    const store = db.transaction(storeName).objectStore(storeName);
    copy.stores.push({
      name: storeName,
      keyPath: store.keyPath,
      indexes: Array.from(store.indexNames, (index) => ({
        name: index,
        keyPath: store.index(index).keyPath,
        unique: store.index(index).unique,
      })),
      keys: await settled(store.getAllKeys()),
      values: await settled(store.getAll()),
    });
  }
  db.close();
  return copy;
}

/** Makes the database hold exactly the copy's records, creating its stores when it is new. */
async function fillDatabase({ name, copy }: { name: string; copy: DatabaseCopy }): Promise<void> {
  const db = await new Promise<IDBDatabase>((resolve, reject) => {
    const open = indexedDB.open(name, copy.version);
    open.onupgradeneeded = () => {
      for (const store of copy.stores) {
        const created = open.result.createObjectStore(store.name, { keyPath: store.keyPath });
        for (const index of store.indexes) {
          created.createIndex(index.name, index.keyPath, { unique: index.unique });
        }
      }
    };
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error ?? new Error("the browser database failed"));
  });
  const tx = db.transaction(
    copy.stores.map((store) => store.name),
    "readwrite",
  );
  for (const store of copy.stores) {
    const target = tx.objectStore(store.name);
    target.clear();
    store.values.forEach((value, i) => {
      if (store.keyPath === null) target.put(value, store.keys[i] as IDBValidKey);
      else target.put(value);
    });
  }
  await new Promise<void>((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onabort = () => reject(tx.error ?? new Error("the browser database failed"));
  });
  db.close();
}

/** Takes up the page's records here, so the store's own code reads them. */
async function takeUpPageRecords(page: Page): Promise<DatabaseCopy> {
  const copy = await page.evaluate(copyDatabase, RECORDS_DB);
  if (copy === null) {
    throw new Error(`The page has no "${RECORDS_DB}" database: it has not opened its store yet.`);
  }
  globalThis.indexedDB = new IDBFactory();
  await fillDatabase({ name: RECORDS_DB, copy });
  setRecordRows(createBrowserRows(RECORDS_DB));
  adoptDeviceId((await readDeviceRow()).id);
  return copy;
}

export async function readStoredRecords(page: Page) {
  const copy = await takeUpPageRecords(page);
  const rows = (copy.stores.find((store) => store.name === "rows")?.values ?? []) as {
    kind: string;
    id: string;
  }[];
  return {
    settings: await getSettings(),
    transactions: await getTransactions(),
    commissions: await getCommissions(),
    expenses: await getExpenses(),
    voids: await getVoids(),
    reprints: await getReprints(),
    closes: await getDayCloses(),
    reopens: await getDayReopens(),
    serialIds: rows.filter((row) => row.kind === "serial").map((row) => row.id),
  };
}

/** Saves settings into the page's records, as the admin screen would. */
export async function saveStoredSettings(page: Page, partial: Partial<Settings>): Promise<void> {
  await takeUpPageRecords(page);
  await saveSettings(partial);
  const changed = await copyDatabase(RECORDS_DB);
  await page.evaluate(fillDatabase, { name: RECORDS_DB, copy: changed! });
}

/**
 * Leaves settings in the local storage as an older version kept them (plain JSON)
 * before the context's first page loads, so that page's first start imports them.
 */
export async function seedOldSettings(
  context: BrowserContext,
  settings: Record<string, unknown>,
): Promise<void> {
  await context.addInitScript((value) => {
    if (localStorage.getItem("zq_ticket_settings") === null) {
      localStorage.setItem("zq_ticket_settings", value);
    }
  }, JSON.stringify(settings));
}
