// The backups of a plain browser: enveloped BackupDocuments in a browser database of
// their own, under "zq_backup_" + milliseconds, pruned by the host's rule.

import { committed, openKeyValueDatabase, settled } from "./browserDatabase";
import { backupsToKeep } from "./backupRetention";

export const BACKUP_KEY_PREFIX = "zq_backup_";
export const BACKUP_DB_NAME = "zuvo-duzov-backups";
const STORE = "backups";

async function withDatabase<T>(task: (db: IDBDatabase) => Promise<T>): Promise<T> {
  const db = await openKeyValueDatabase(BACKUP_DB_NAME, STORE);
  try {
    return await task(db);
  } finally {
    db.close();
  }
}

export function momentOfBackupKey(key: string): number {
  const millis = Number.parseInt(key.slice(BACKUP_KEY_PREFIX.length), 10);
  return Number.isNaN(millis) ? 0 : millis;
}

/** Stores the backup and prunes the rest (never `keep`) in one transaction; gives its key. */
export function putBrowserBackup(now: Date, envelope: string, keep?: string): Promise<string> {
  const key = BACKUP_KEY_PREFIX + now.getTime();
  return withDatabase(async (db) => {
    const tx = db.transaction(STORE, "readwrite");
    const store = tx.objectStore(STORE);
    store.put(envelope, key);
    const listed = store.getAllKeys();
    // Pruned in the same transaction, from inside the request's own callback.
    listed.onsuccess = () => {
      const keys = listed.result.map(String);
      const kept = backupsToKeep(
        keys.map((k) => ({ key: k, millis: momentOfBackupKey(k) })),
        now,
      );
      if (keep !== undefined) kept.add(keep);
      for (const old of keys) if (!kept.has(old)) store.delete(old);
    };
    await committed(tx);
    return key;
  });
}

/** The backup keys, newest first. */
export function browserBackupKeys(): Promise<string[]> {
  return withDatabase(async (db) => {
    const keys = await settled(db.transaction(STORE).objectStore(STORE).getAllKeys());
    return keys
      .map(String)
      .filter((key) => key.startsWith(BACKUP_KEY_PREFIX))
      .sort()
      .reverse();
  });
}

export function readBrowserBackup(key: string): Promise<string | null> {
  return withDatabase(async (db) => {
    const value: unknown = await settled(db.transaction(STORE).objectStore(STORE).get(key));
    return typeof value === "string" ? value : null;
  });
}

export function deleteBrowserBackup(key: string): Promise<void> {
  return withDatabase(async (db) => {
    const tx = db.transaction(STORE, "readwrite");
    tx.objectStore(STORE).delete(key);
    await committed(tx);
  });
}
