// Reads the records a page stored, through the store's own code: the page's local
// storage is copied into an in-memory area and read with the build's passphrases.

import type { Page } from "playwright-core";
import { getSettings, getTransactions, setStorageAreas } from "../../src/store";
import { MemoryStorage } from "../../src/store/testing/memory-storage";

export async function pageStorage(page: Page): Promise<Record<string, string>> {
  return page.evaluate(() => {
    const all: Record<string, string> = {};
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i);
      if (key !== null) all[key] = localStorage.getItem(key) ?? "";
    }
    return all;
  });
}

export async function readStoredRecords(page: Page) {
  const entries = await pageStorage(page);
  const local = new MemoryStorage();
  for (const [key, value] of Object.entries(entries)) local.setItem(key, value);
  setStorageAreas({ local, session: new MemoryStorage() });
  return {
    entries,
    settings: getSettings(),
    transactions: getTransactions(),
    serialKeys: Object.keys(entries).filter((key) => key.startsWith("zq_serial_")),
  };
}
