// The data key of a plain browser: a Web Crypto key made non-extractable, kept in this
// browser's own database. It is the most a browser offers: no script (ours included) can read
// the key out, but whoever has this browser profile opens the records. It cannot be shown as a
// recovery key either, so a browser's records open only in the browser that made them.

import { committed, openKeyValueDatabase, settled } from "../store/browserDatabase";
import { generateDataKey } from "../store/sealedRecord";
import type { DataKeyState, DataKeys } from "./platform";

const DATABASE = "zuvo-duzov-keys";
const STORE = "keys";
const KEY_NAME = "venue-data-key";

export const BROWSER_KEY_NOTICE =
  "In a plain browser the data key is kept by this browser, which will not hand it out: " +
  "whoever opens this browser profile opens the records, and no recovery key can be shown. " +
  "Use the desktop program to move records to another computer.";

async function keptKey(): Promise<{ key: CryptoKey; made: boolean }> {
  const database = await openKeyValueDatabase(DATABASE, STORE);
  try {
    const read = database.transaction(STORE, "readonly");
    const found: unknown = await settled(read.objectStore(STORE).get(KEY_NAME));
    if (found instanceof CryptoKey) return { key: found, made: false };
    const key = await generateDataKey();
    // Kept only if no other window kept one meanwhile: add() fails on an existing name.
    const write = database.transaction(STORE, "readwrite");
    const added = settled(write.objectStore(STORE).add(key, KEY_NAME));
    try {
      await added;
      await committed(write);
      return { key, made: true };
    } catch {
      const again = database.transaction(STORE, "readonly");
      const other: unknown = await settled(again.objectStore(STORE).get(KEY_NAME));
      if (other instanceof CryptoKey) return { key: other, made: false };
      throw new Error(`The browser database "${DATABASE}" did not keep the data key.`);
    }
  } finally {
    database.close();
  }
}

export const browserDataKeys: DataKeys = {
  async start(): Promise<DataKeyState> {
    const { key, made } = await keptKey();
    return {
      state: "ready",
      key,
      made,
      storage: "browser",
      where: DATABASE,
      notice: BROWSER_KEY_NOTICE,
    };
  },
  recover: () =>
    Promise.reject(
      new Error("A plain browser cannot take a recovery key: open the records in ZUVO Duzov."),
    ),
  recoveryText: () => Promise.resolve(null),
};
