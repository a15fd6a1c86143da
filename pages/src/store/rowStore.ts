// Which rows the store uses: the platform's (the host's database inside the desktop host,
// IndexedDB in a plain browser), unless tests or benchmarks put others under it.

import { platform } from "../platform";
import type { RecordRows } from "./rows";

let replaced: RecordRows | undefined;

export function recordRows(): RecordRows {
  return replaced ?? platform().rows;
}

/** Puts other rows under the store (tests, benchmarks); undefined gives back the platform's. */
export function setRecordRows(rows: RecordRows | undefined): void {
  replaced = rows;
}
