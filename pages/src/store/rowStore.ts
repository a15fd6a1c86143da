// Which rows the store uses: the host's database inside the desktop host, IndexedDB
// in a plain browser. Chosen at the first call and kept for the page's life.

import { hasHost } from "./bridge";
import { createBrowserRows } from "./browserRows";
import { createHostRows } from "./hostRows";
import type { RecordRows } from "./rows";

let chosen: RecordRows | undefined;

export function recordRows(): RecordRows {
  chosen ??= hasHost() ? createHostRows() : createBrowserRows();
  return chosen;
}

/** Puts other rows under the store (tests, benchmarks); undefined chooses afresh on next use. */
export function setRecordRows(rows: RecordRows | undefined): void {
  chosen = rows;
}
