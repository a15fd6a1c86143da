// The two Web Storage areas the store works on. Nothing else in the store touches
// window.localStorage or window.sessionStorage, so tests and other back ends can
// hand in their own.

export const BACKUP_KEY_PREFIX = "zq_backup_";

let localOverride: Storage | undefined;
let sessionOverride: Storage | undefined;

/** Hands the store its storage areas; an area left out goes back to the web view's own. */
export function setStorageAreas(areas: { local?: Storage; session?: Storage }): void {
  localOverride = areas.local;
  sessionOverride = areas.session;
}

function pageArea(name: "localStorage" | "sessionStorage"): Storage {
  if (typeof window === "undefined" || !window[name]) {
    throw new Error(`No ${name} on this page: hand the store a storage area with setStorageAreas.`);
  }
  return window[name];
}

export function localArea(): Storage {
  return localOverride ?? pageArea("localStorage");
}

export function sessionArea(): Storage {
  return sessionOverride ?? pageArea("sessionStorage");
}

/** Keys of the local area that begin with the prefix, in enumeration order. */
export function keysWithPrefix(prefix: string, area: Storage = localArea()): string[] {
  const keys: string[] = [];
  for (let i = 0; i < area.length; i++) {
    const key = area.key(i);
    if (key !== null && key.startsWith(prefix)) keys.push(key);
  }
  return keys;
}

/** Local backup keys, oldest first (13-digit times sort as text). */
export function localBackupKeys(): string[] {
  return keysWithPrefix(BACKUP_KEY_PREFIX).sort();
}

/** True when a storage error means the area is full (names differ between engines). */
export function isQuotaError(error: unknown): boolean {
  if (typeof error !== "object" || error === null) return false;
  const { name, code, message } = error as { name?: unknown; code?: unknown; message?: unknown };
  if (code === 22 || code === 1014) return true;
  if (name === "QuotaExceededError" || name === "NS_ERROR_DOM_QUOTA_REACHED") return true;
  return typeof message === "string" && /quota|exceeded the storage|storage is full/i.test(message);
}

/**
 * Sets a record's value. When the area is full, the oldest local backups give way
 * one at a time, because a ticket must not be lost to a copy of older records;
 * only when no backup is left does the error reach the caller.
 */
export function setRecordText(key: string, text: string): void {
  const area = localArea();
  for (;;) {
    try {
      area.setItem(key, text);
      return;
    } catch (error) {
      if (!isQuotaError(error)) throw error;
      const oldest = localBackupKeys()[0];
      if (oldest === undefined) throw error;
      area.removeItem(oldest);
    }
  }
}
