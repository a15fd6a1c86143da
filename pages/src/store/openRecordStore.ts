// The start of the record store, before any screen reads a record: is the record
// database usable, then the one-time import, then the device identity. A damaged
// database is left exactly as it is: nothing is written until the operator chooses.

import { newestRestorableBackup } from "./backups";
import { ensureDeviceIdentity, machineId } from "./deviceIdentity";
import { adoptDeviceId } from "./passphrase";
import { recordRows } from "./rowStore";
import type { RowStoreStatus } from "./rows";
import { importSeedData } from "./seedImport";
import type { BackupDuzov } from "./types";

export type RecordStoreOpening =
  | { state: "ready" }
  | {
      state: "damaged";
      /** The database file (or browser database) that could not be opened; "" when unknown. */
      file: string;
      reason: string;
      /** The newest backup that can replace it; null when there is none. */
      backup: BackupDuzov | null;
    };

function textOf(error: unknown): string {
  if (typeof error === "string") return error;
  return error instanceof Error ? error.message || error.name : String(error);
}

async function rowStatus(): Promise<RowStoreStatus> {
  try {
    return await recordRows().status();
  } catch (error) {
    return { state: "damaged", file: "", reason: textOf(error) };
  }
}

export async function openRecordStore(): Promise<RecordStoreOpening> {
  const status = await rowStatus();
  if (status.state === "damaged") {
    // The backups are checked under this machine's passphrase, kept in memory only.
    const machine = await machineId();
    if (machine) adoptDeviceId(machine);
    return {
      state: "damaged",
      file: status.file,
      reason: status.reason ?? "the reason was not given",
      backup: await newestRestorableBackup(true),
    };
  }
  try {
    await importSeedData();
  } catch (error) {
    console.warn("[start] the records of the older version could not be imported:", error);
  }
  try {
    await ensureDeviceIdentity();
  } catch (error) {
    console.warn("[start] the device identity could not be settled:", error);
  }
  return { state: "ready" };
}
