// Switching the counting mode deletes every ticket and restarts the numbering, so a
// backup is made first; when the backup fails nothing is cleared.

import type { DataPaths } from "../platform";
import { backupNow, clearTransactionsAndSerials, listBackups, saveSettings } from "../store";
import type { BackupDuzov, MemberMode, Settings } from "../store/types";
import { errorText } from "../frame/errorText";

/** The store operations a switch uses, in the order it uses them. */
export interface ModeSwitchLedger {
  backupNow(): Promise<string | null>;
  listBackups(): Promise<BackupDuzov[]>;
  clearTransactionsAndSerials(): Promise<void>;
  saveSettings(settings: Partial<Settings>): Promise<Settings>;
}

export const storeLedger: ModeSwitchLedger = {
  backupNow,
  listBackups,
  clearTransactionsAndSerials,
  saveSettings,
};

export type ModeSwitchOutcome =
  | { ok: true; settings: Settings; backup: BackupDuzov | null }
  | { ok: false; cleared: boolean; backup: BackupDuzov | null; reason: string };

/** The backup that holds the tickets: the one just made, or the newest when nothing changed. */
async function holdingBackup(
  ledger: ModeSwitchLedger,
  made: string | null,
): Promise<BackupDuzov | null> {
  let listed: BackupDuzov[] = [];
  try {
    listed = await ledger.listBackups();
  } catch (error) {
    console.warn("[admin] the backups could not be listed to name the one just made", error);
  }
  const found = made === null ? listed[0] : listed.find((b) => b.key === made);
  if (found) return found;
  return made === null ? null : { key: made, timestamp: "", label: made };
}

/**
 * Backs up, clears the tickets and their serials, then stores the edited settings
 * with the new mode. Gives the stored settings and the backup that holds the tickets.
 */
export async function switchCountingMode(
  edited: Settings,
  mode: MemberMode,
  ledger: ModeSwitchLedger = storeLedger,
): Promise<ModeSwitchOutcome> {
  let made: string | null;
  try {
    // null: nothing changed since the newest backup, which therefore holds every ticket.
    made = await ledger.backupNow();
  } catch (error) {
    return {
      ok: false,
      cleared: false,
      backup: null,
      reason: `The backup could not be made (${errorText(error)}), so nothing was cleared and the mode was not changed.`,
    };
  }
  const backup = await holdingBackup(ledger, made);
  try {
    await ledger.clearTransactionsAndSerials();
  } catch (error) {
    return {
      ok: false,
      cleared: false,
      backup,
      reason: `The transactions could not be cleared (${errorText(error)}), so the mode was not changed.`,
    };
  }
  try {
    const settings = await ledger.saveSettings({ ...edited, member_mode: mode });
    return { ok: true, settings, backup };
  } catch (error) {
    return {
      ok: false,
      cleared: true,
      backup,
      reason: `The transactions were cleared, but the new mode could not be saved (${errorText(error)}). Press "Yes, Clear & Switch" again.`,
    };
  }
}

/** Where backups are kept, as the end of a sentence: in a folder of the person's, or the browser's. */
export function backupPlace(inFolders: boolean, paths: DataPaths | null): string {
  if (!inFolders) return "in this browser's own storage (Admin → Backup)";
  return paths?.backup_dir ? `in the folder ${paths.backup_dir}` : "in the backup folder";
}

/** The backup as the operator finds it: the file under the host, the moment in a browser. */
export function backupName(backup: BackupDuzov | null): string {
  if (backup === null) return "the newest backup";
  return backup.key.endsWith(".bak") ? `the backup ${backup.key}` : `the backup of ${backup.label}`;
}
