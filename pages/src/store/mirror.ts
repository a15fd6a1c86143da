// The mirror: a copy of every "zq" key in the database file (with the host) or in
// the browser database (without it), written 500 ms after the last change and read
// back at start into keys the storage does not hold.

import { hasHost, invokeHost } from "./bridge";
import { openWithPassphrase, sealWithPassphrase } from "./envelope";
import { databasePassphrase } from "./secrets";
import { keysWithPrefix, localArea } from "./storage";

export const MIRROR_DELAY_MS = 500;
const BROWSER_DB_NAME = "morvane-persist";
const BROWSER_DB_STORE = "kv";
const BROWSER_DB_KEY = "all_data";

let pendingFlush: ReturnType<typeof setTimeout> | undefined;
let browserDb: Promise<IDBDatabase | null> | undefined;

/** Every non-empty "zq" value of the local area, by key, in enumeration order. */
export function takeSnapshot(): Record<string, string> {
  const area = localArea();
  const snapshot: Record<string, string> = {};
  for (const key of keysWithPrefix("zq", area)) {
    const value = area.getItem(key);
    if (value) snapshot[key] = value;
  }
  return snapshot;
}

export function encryptDatabasePayload(snapshotText: string): string {
  return sealWithPassphrase(snapshotText, databasePassphrase);
}

export function decryptDatabasePayload(payload: string): string | null {
  return openWithPassphrase(payload.trim(), databasePassphrase);
}

/** Drops a scheduled flush without writing (the page is being torn down, or a test ends). */
export function cancelScheduledMirror(): void {
  if (pendingFlush !== undefined) clearTimeout(pendingFlush);
  pendingFlush = undefined;
}

/** (Re)starts the 500 ms timer: a burst of writes gives one flush. */
export function scheduleMirror(): void {
  if (pendingFlush !== undefined) clearTimeout(pendingFlush);
  pendingFlush = setTimeout(() => void flushMirror(), MIRROR_DELAY_MS);
}

function openBrowserDb(): Promise<IDBDatabase | null> {
  browserDb ??= new Promise((resolve) => {
    if (typeof indexedDB === "undefined") return resolve(null);
    try {
      const request = indexedDB.open(BROWSER_DB_NAME, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(BROWSER_DB_STORE);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(null);
      request.onblocked = () => resolve(null);
    } catch {
      resolve(null);
    }
  });
  return browserDb;
}

/** Closes the browser database connection, so a new one opens on next use. */
export async function forgetBrowserDatabase(): Promise<void> {
  const db = await browserDb;
  db?.close();
  browserDb = undefined;
}

async function putBrowserSnapshot(text: string): Promise<void> {
  const db = await openBrowserDb();
  if (!db) return;
  await new Promise<void>((resolve) => {
    try {
      const tx = db.transaction(BROWSER_DB_STORE, "readwrite");
      tx.objectStore(BROWSER_DB_STORE).put(text, BROWSER_DB_KEY);
      tx.oncomplete = () => resolve();
      tx.onerror = () => resolve();
      tx.onabort = () => resolve();
    } catch {
      resolve();
    }
  });
}

async function getBrowserSnapshot(): Promise<string | null> {
  const db = await openBrowserDb();
  if (!db) return null;
  return new Promise((resolve) => {
    try {
      const request = db
        .transaction(BROWSER_DB_STORE, "readonly")
        .objectStore(BROWSER_DB_STORE)
        .get(BROWSER_DB_KEY);
      request.onsuccess = () => resolve(typeof request.result === "string" ? request.result : null);
      request.onerror = () => resolve(null);
    } catch {
      resolve(null);
    }
  });
}

/** Writes the snapshot now. A failed save is logged; the next write tries again. */
export async function flushMirror(): Promise<void> {
  cancelScheduledMirror();
  const text = JSON.stringify(takeSnapshot());
  if (hasHost()) {
    try {
      await invokeHost("save_db", { data: encryptDatabasePayload(text) });
    } catch (error) {
      console.warn("[persist] saving the database file failed:", error);
    }
    return;
  }
  await putBrowserSnapshot(text);
}

async function loadSnapshotText(): Promise<string | null> {
  if (!hasHost()) return getBrowserSnapshot();
  let loaded: unknown;
  try {
    loaded = await invokeHost("load_db");
  } catch (error) {
    console.warn("[persist] reading the database file failed:", error);
    return null;
  }
  if (typeof loaded !== "string" || loaded === "") return null;
  const plain = decryptDatabasePayload(loaded);
  if (plain) return plain;
  return /^\s*\{/.test(loaded) ? loaded : null;
}

/**
 * Fills keys that the storage lacks (absent or empty) from the stored copy.
 * True when at least one key was restored. No change events, no mirror.
 */
export async function restoreFromMirror(): Promise<boolean> {
  const text = await loadSnapshotText();
  if (text === null) return false;
  let snapshot: unknown;
  try {
    snapshot = JSON.parse(text);
  } catch {
    return false;
  }
  if (typeof snapshot !== "object" || snapshot === null || Array.isArray(snapshot)) return false;
  const area = localArea();
  let restored = false;
  for (const [key, value] of Object.entries(snapshot)) {
    if (typeof value !== "string" || value === "" || area.getItem(key)) continue;
    try {
      area.setItem(key, value);
      restored = true;
    } catch (error) {
      console.warn(`[persist] could not restore ${key} from the stored copy:`, error);
    }
  }
  return restored;
}
