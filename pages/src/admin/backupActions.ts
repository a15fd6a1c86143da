// The Backup tab's work over the store's backups: "Backup Now" and its message, the
// restore (a backup of the current records first, so a wrong restore can be undone),
// and what each line of "Saved Backups" is called.

import {
  backupNow,
  backupTicketCount,
  BACKUPS_KEPT,
  listBackups,
  restoreBackup,
  type RestoreOutcome,
} from "../store";
import type { BackupDuzov } from "../store/types";
import { errorText } from "../frame/errorText";

export interface BackupLedger {
  backupNow(options?: { keep?: string }): Promise<string | null>;
  listBackups(): Promise<BackupDuzov[]>;
  restoreBackup(key: string): Promise<RestoreOutcome>;
  backupTicketCount(key: string): Promise<number | null>;
}

export const storeBackupLedger: BackupLedger = {
  backupNow,
  listBackups,
  restoreBackup,
  backupTicketCount,
};

/** The message after "Backup Now", from the list read after it. */
export function backupCreatedText(listed: number): string {
  return `Backup created — ${listed} backup(s) stored.`;
}

/** Makes a backup and lists the backups again; a failure reaches the caller. */
export async function makeBackup(ledger: BackupLedger): Promise<BackupDuzov[]> {
  await ledger.backupNow();
  return ledger.listBackups();
}

export type RestoreResult =
  | { ok: true; list: BackupDuzov[] | null }
  | { ok: false; reason: string; list: BackupDuzov[] | null };

/**
 * Backs the current records up (keeping the backup about to be restored), then
 * restores; a failed safety backup restores nothing.
 */
export async function restoreWithSafetyBackup(
  ledger: BackupLedger,
  key: string,
): Promise<RestoreResult> {
  const relist = () => ledger.listBackups().catch(() => null);
  try {
    await ledger.backupNow({ keep: key });
  } catch (error) {
    return {
      ok: false,
      reason: `Nothing was restored: the backup of the current data failed (${errorText(error)}).`,
      list: await relist(),
    };
  }
  const outcome = await ledger.restoreBackup(key);
  const list = await relist();
  return outcome.ok ? { ok: true, list } : { ok: false, reason: outcome.reason, list };
}

/** What the restore's confirmation says of the backup: its moment and its tickets. */
export function restoreScope(backup: BackupDuzov, tickets: number | null | undefined): string {
  const held =
    tickets === undefined
      ? "counting its transactions…"
      : tickets === null
        ? "its transactions could not be counted"
        : tickets === 1
          ? "1 transaction"
          : `${tickets} transactions`;
  return `This backup holds the data of ${backup.label} (${held}). Everything now stored is replaced; a backup of the current data is made first.`;
}

export interface BackupLineBadges {
  latest: boolean;
  /** Kept as the newest of its day beyond the ten newest. */
  daily: boolean;
}

export function lineBadges(index: number): BackupLineBadges {
  return { latest: index === 0, daily: index >= BACKUPS_KEPT };
}
