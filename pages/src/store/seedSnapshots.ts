// The snapshot of the old records in the seed-format database of older versions: a file in
// the database folder (read through the host) or the browser database "morvane-persist".
// Read only, never changed.

import { openExistingDatabase, settled } from "./browserDatabase";
import { openWithPassphrase } from "./envelope";
import { databasePassphrase } from "./secrets";

const SEED_DB_NAME = "morvane-persist";
const SEED_DB_STORE = "kv";
const SEED_DB_KEY = "all_data";

/** The snapshot text of the database file: sealed untagged under the database passphrase, or plain. */
export function seedFileText(loaded: unknown): string | null {
  if (typeof loaded !== "string" || loaded === "") return null;
  const plain = openWithPassphrase(loaded.trim(), databasePassphrase);
  if (plain) return plain;
  return /^\s*\{/.test(loaded) ? loaded : null;
}

/** The snapshot text of the browser database; null when there is none. */
export async function browserSnapshotText(): Promise<string | null> {
  const db = await openExistingDatabase(SEED_DB_NAME);
  if (!db) return null;
  try {
    if (!db.objectStoreNames.contains(SEED_DB_STORE)) return null;
    const value: unknown = await settled(
      db.transaction(SEED_DB_STORE, "readonly").objectStore(SEED_DB_STORE).get(SEED_DB_KEY),
    );
    return typeof value === "string" ? value : null;
  } catch {
    return null;
  } finally {
    db.close();
  }
}
