// Gives the store empty storage areas of its own, for tests and benchmarks.

import { cancelScheduledMirror } from "../mirror";
import { setStorageAreas } from "../storage";
import { MemoryStorage } from "./memory-storage";

export interface FreshStore {
  local: MemoryStorage;
  session: MemoryStorage;
}

/** quotaBytes limits the local area (two bytes per UTF-16 code unit of keys and values). */
export function freshStore(quotaBytes?: number): FreshStore {
  cancelScheduledMirror();
  const areas = { local: new MemoryStorage(quotaBytes), session: new MemoryStorage() };
  setStorageAreas(areas);
  return areas;
}
