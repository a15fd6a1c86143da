// The records a page stored, read and changed through the store's own code: the
// page's record database (IndexedDB) is copied into an in-memory one here, read or
// changed with the build's passphrases, and for a change copied back into the page. The
// page's data key cannot leave it (it is not extractable): the page opens its sealed rows
// for the copy, which seals them again under a key of its own, and seals changed rows
// under its key on their way back.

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
import { adoptDataKey, requireDataKey } from "../../src/store/dataKey";
import { adoptDeviceId } from "../../src/store/passphrase";
import { generateDataKey, openSealedRecord, sealRecord } from "../../src/store/sealedRecord";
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

interface SealedJob {
  kind: string;
  id: string;
  /** A sealed body to open, or a text to seal. */
  text: string;
  open: boolean;
}

/**
 * Runs in the page: opens or seals each text under the page's own data key (AES-GCM, the
 * row's kind and id bound in, as the store seals); null for a body that does not open.
 */
async function underPageKey(jobs: SealedJob[]): Promise<(string | null)[]> {
  const key = await new Promise<CryptoKey>((resolve, reject) => {
    const open = indexedDB.open("zuvo-duzov-keys");
    open.onerror = () => reject(open.error ?? new Error("the page's key database failed"));
    open.onsuccess = () => {
      const read = open.result.transaction("keys").objectStore("keys").get("venue-data-key");
      read.onsuccess = () => resolve(read.result as CryptoKey);
      read.onerror = () => reject(read.error ?? new Error("the page has no data key"));
    };
  });
  const encoder = new TextEncoder();
  const context = (job: SealedJob) => encoder.encode(`${job.kind}\u0000${job.id}`);
  const toBase64 = (bytes: Uint8Array) => btoa(String.fromCharCode(...bytes));
  const fromBase64 = (text: string) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  return Promise.all(
    jobs.map(async (job) => {
      if (!job.open) {
        const iv = crypto.getRandomValues(new Uint8Array(12));
        const sealed = new Uint8Array(
          await crypto.subtle.encrypt(
            { name: "AES-GCM", iv, additionalData: context(job) },
            key,
            encoder.encode(job.text),
          ),
        );
        const packed = new Uint8Array(12 + sealed.length);
        packed.set(iv);
        packed.set(sealed, 12);
        return "ZK1:" + toBase64(packed);
      }
      try {
        const packed = fromBase64(job.text.slice(4));
        const plain = await crypto.subtle.decrypt(
          { name: "AES-GCM", iv: packed.subarray(0, 12), additionalData: context(job) },
          key,
          packed.subarray(12),
        );
        return new TextDecoder().decode(plain);
      } catch {
        return null;
      }
    }),
  );
}

interface StoredValue {
  kind: string;
  id: string;
  body: string;
}

function sealedValues(copy: DatabaseCopy): StoredValue[] {
  const rows = (copy.stores.find((store) => store.name === "rows")?.values ?? []) as StoredValue[];
  return rows.filter((row) => typeof row.body === "string" && row.body.startsWith("ZK1:"));
}

/** The copy's sealed rows moved from one key to another, in place. */
async function reseal(
  rows: StoredValue[],
  texts: (string | null)[],
  seal: (rows: StoredValue[], texts: string[]) => Promise<(string | null)[]>,
): Promise<void> {
  const opened = rows.filter((_, i) => texts[i] !== null);
  const sealed = await seal(
    opened,
    texts.filter((text): text is string => text !== null),
  );
  opened.forEach((row, i) => (row.body = sealed[i]!));
}

/** Takes up the page's records here, so the store's own code reads them. */
async function takeUpPageRecords(page: Page): Promise<DatabaseCopy> {
  const copy = await page.evaluate(copyDatabase, RECORDS_DB);
  if (copy === null) {
    throw new Error(`The page has no "${RECORDS_DB}" database: it has not opened its store yet.`);
  }
  const sealed = sealedValues(copy);
  const texts = await page.evaluate(
    underPageKey,
    sealed.map((row) => ({ kind: row.kind, id: row.id, text: row.body, open: true })),
  );
  const key = await generateDataKey();
  adoptDataKey(key);
  await reseal(sealed, texts, (rows, plain) =>
    Promise.all(rows.map((row, i) => sealRecord(key, row.kind, row.id, plain[i]!))),
  );
  globalThis.indexedDB = new IDBFactory();
  await fillDatabase({ name: RECORDS_DB, copy });
  setRecordRows(createBrowserRows(RECORDS_DB));
  adoptDeviceId((await readDeviceRow()).id);
  return copy;
}

/** The plain text of the page's sealed body of that row, opened by the page's own key. */
export async function openPageBody(page: Page, kind: string, id: string, body: string) {
  const [text] = await page.evaluate(underPageKey, [{ kind, id, text: body, open: true }]);
  return text ?? null;
}

/** The text sealed by the page's own key for that row, as the page's store would write it. */
export async function sealPageBody(page: Page, kind: string, id: string, text: string) {
  const [body] = await page.evaluate(underPageKey, [{ kind, id, text, open: false }]);
  return body!;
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
  const changed = (await copyDatabase(RECORDS_DB))!;
  const key = requireDataKey();
  const rows = sealedValues(changed);
  await reseal(
    rows,
    await Promise.all(rows.map((row) => openSealedRecord(key, row.kind, row.id, row.body))),
    (opened, texts) =>
      page.evaluate(
        underPageKey,
        opened.map((row, i) => ({ kind: row.kind, id: row.id, text: texts[i]!, open: false })),
      ),
  );
  await page.evaluate(fillDatabase, { name: RECORDS_DB, copy: changed });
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
