// Backups. With the host: consistent copies of the record database made by the host
// ("backup_" + ms + ".bak" in the backup folder); backup files of older versions,
// which are backup documents, still list and restore. Without the host: backup
// documents in the browser (browserBackups.ts). Retention is the same in both.

import { hasHost, invokeHost } from "./bridge";
import { buildBackupDocument, documentTextBatch, type RestoreOutcome } from "./backupDocument";
import {
  browserBackupKeys,
  deleteBrowserBackup,
  momentOfBackupKey,
  putBrowserBackup,
  readBrowserBackup,
} from "./browserBackups";
import { queuedWrite } from "./recordIo";
import { isPlainObject } from "./recordPlaces";
import type { BackupDuzov } from "./types";
import { decryptEnvelope } from "./values";

export type { RestoreOutcome };

/**
 * The kinds a backup restores, the tickets' day totals, voids and reprints with them;
 * serials, token, messaging and the device row stay.
 */
export const RESTORED_KINDS =
  "settings,credentials,transaction,day_total,ticket_void,reprint,commission,expense";

const LABEL_OPTIONS: Intl.DateTimeFormatOptions = {
  day: "2-digit",
  month: "short",
  year: "numeric",
  hour: "2-digit",
  minute: "2-digit",
  second: "2-digit",
};

function textOf(error: unknown): string {
  if (typeof error === "string") return error;
  return error instanceof Error ? error.message || error.name : String(error);
}

export interface BackupOptions {
  /** A backup that this one must not push out, though the keeping rule would (one about to be restored). */
  keep?: string;
}

/**
 * Makes a backup now. Gives its file name or key; null when the host found nothing
 * changed since its newest backup. Errors reach the caller.
 */
export async function backupNow(options: BackupOptions = {}): Promise<string | null> {
  if (hasHost()) {
    const name =
      options.keep === undefined
        ? await invokeHost<unknown>("record_backup")
        : await invokeHost<unknown>("record_backup_keeping", { keep: options.keep });
    return typeof name === "string" ? name : null;
  }
  const now = new Date();
  return putBrowserBackup(now, await buildBackupDocument(now), options.keep);
}

function backupLine(key: string, millis: number, labels: Intl.DateTimeFormat): BackupDuzov {
  const moment = new Date(millis);
  const valid = Number.isNaN(moment.getTime()) ? new Date(0) : moment;
  return { key, timestamp: valid.toISOString(), label: labels.format(valid) };
}

/** The leading decimal integer of the text, as the name carries it; 0 when there is none. */
function momentOf(text: string): number {
  const millis = Number.parseInt(text, 10);
  return Number.isNaN(millis) ? 0 : millis;
}

/** Backups newest first: the files with the host, the browser's own without it. */
export async function listBackups(): Promise<BackupDuzov[]> {
  const labels = new Intl.DateTimeFormat("en-IN", LABEL_OPTIONS);
  if (hasHost()) {
    const names = await invokeHost<string[]>("list_backup_files");
    return names.map((name) =>
      backupLine(name, momentOf(name.replace("backup_", "").replace(".bak", "")), labels),
    );
  }
  return (await browserBackupKeys()).map((key) => backupLine(key, momentOfBackupKey(key), labels));
}

interface DatabaseCheck {
  format: "database";
  probe: { kind: string; id: string; body: string } | null;
}

type BackupCheck = DatabaseCheck | { format: "document" };

async function checkBackupFile(filename: string): Promise<BackupCheck> {
  const answer = await invokeHost<unknown>("check_backup_file", {
    filename,
    probeKinds: RESTORED_KINDS,
  });
  if (isPlainObject(answer) && answer.format === "document") return { format: "document" };
  if (isPlainObject(answer) && answer.format === "database") {
    const probe = answer.probe;
    if (probe === null) return { format: "database", probe: null };
    if (isPlainObject(probe) && typeof probe.body === "string") {
      return { format: "database", probe: probe as DatabaseCheck["probe"] };
    }
  }
  throw new Error(
    `The host gave an answer about ${filename} that this version does not understand.`,
  );
}

function foreignBackup(name: string): string {
  return `The backup ${name} was made on another computer: its records cannot be opened here, so it was not restored.`;
}

async function restoreDocument(name: string, text: string | null): Promise<RestoreOutcome> {
  const batch = documentTextBatch(name, text);
  if (typeof batch === "string") return { ok: false, reason: batch };
  await queuedWrite(undefined, (rows) => rows.write(batch));
  return { ok: true };
}

async function restoreHostBackup(filename: string): Promise<RestoreOutcome> {
  const check = await checkBackupFile(filename);
  if (check.format === "document") {
    return restoreDocument(
      filename,
      await invokeHost<string | null>("load_backup_file", { filename }),
    );
  }
  if (check.probe && decryptEnvelope(check.probe.body) === null) {
    return { ok: false, reason: foreignBackup(filename) };
  }
  await queuedWrite(undefined, () =>
    invokeHost("restore_backup_file", { filename, kinds: RESTORED_KINDS }),
  );
  return { ok: true };
}

/**
 * Puts the backup's settings, credentials, tickets, commissions and expenses in
 * place of the current ones; serials, token, messaging and the device row stay.
 * Announces the change after a restore; a refusal changes nothing and says why.
 */
export async function restoreBackup(key: string): Promise<RestoreOutcome> {
  try {
    return hasHost()
      ? await restoreHostBackup(key)
      : await restoreDocument(key, await readBrowserBackup(key));
  } catch (error) {
    return { ok: false, reason: `The backup ${key} was not restored: ${textOf(error)}` };
  }
}

/** The tickets a backup document holds; null when it cannot be opened here. */
function documentTickets(text: string | null): number | null {
  const plain = text ? decryptEnvelope(text.trim()) : null;
  if (plain === null) return null;
  try {
    const document: unknown = JSON.parse(plain);
    const list = isPlainObject(document) ? document.transactions : undefined;
    return Array.isArray(list) ? list.length : 0;
  } catch {
    return null;
  }
}

/**
 * How many tickets the backup holds, for the restore's confirmation; null when that
 * cannot be told (the file is unreadable, or made on another computer).
 */
export async function backupTicketCount(key: string): Promise<number | null> {
  try {
    if (!hasHost()) return documentTickets(await readBrowserBackup(key));
    const check = await checkBackupFile(key);
    if (check.format === "document") {
      return documentTickets(
        await invokeHost<string | null>("load_backup_file", { filename: key }),
      );
    }
    if (check.probe && decryptEnvelope(check.probe.body) === null) return null;
    const count = await invokeHost<unknown>("count_backup_rows", {
      filename: key,
      kind: "transaction",
    });
    return typeof count === "number" && Number.isInteger(count) && count >= 0 ? count : null;
  } catch (error) {
    console.warn(`[backup] the tickets of ${key} could not be counted`, error);
    return null;
  }
}

/** True when the backup could be restored here now (for the damaged-database notice). */
async function isRestorable(key: string, wholeDatabase: boolean): Promise<boolean> {
  try {
    if (!hasHost()) {
      return typeof documentTextBatch(key, await readBrowserBackup(key)) !== "string";
    }
    const check = await checkBackupFile(key);
    // Only a database copy can stand in for a damaged database file.
    if (check.format === "document") return !wholeDatabase;
    return check.probe === null || decryptEnvelope(check.probe.body) !== null;
  } catch {
    return false;
  }
}

/** The newest backup that passes the checks; null when none does. */
export async function newestRestorableBackup(wholeDatabase = false): Promise<BackupDuzov | null> {
  let backups: BackupDuzov[];
  try {
    backups = await listBackups();
  } catch {
    return null;
  }
  for (const backup of backups) {
    if (await isRestorable(backup.key, wholeDatabase)) return backup;
  }
  return null;
}

export async function deleteBackup(key: string): Promise<void> {
  if (hasHost()) {
    await invokeHost("delete_backup_file", { filename: key });
    return;
  }
  await deleteBrowserBackup(key);
}

export { buildBackupDocument };
