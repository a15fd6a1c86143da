// Gives the store empty storage of its own, for tests and benchmarks: a new browser
// row database (fake-indexeddb), empty web storage areas, no device identifier.

import "fake-indexeddb/auto";
import { IDBFactory } from "fake-indexeddb";
import { createBrowserRows } from "../store/browserRows";
import { adoptDeviceId } from "../store/passphrase";
import { setRecordRows } from "../store/rowStore";
import type { RecordRows } from "../store/rows";
import { setStorageAreas } from "../store/storage";
import { MemoryStorage } from "./memoryStorage";

export interface FreshStore {
  local: MemoryStorage;
  session: MemoryStorage;
  rows: RecordRows;
}

/** Every browser database (records, backups, older versions') starts empty too. */
export function freshStore(): FreshStore {
  globalThis.indexedDB = new IDBFactory();
  const rows = createBrowserRows();
  setRecordRows(rows);
  adoptDeviceId("");
  const areas = { local: new MemoryStorage(), session: new MemoryStorage() };
  setStorageAreas(areas);
  return { ...areas, rows };
}
