// Backups, on the platform's shelf: with the host, consistent copies of the record database
// made by the host ("backup_" + ms + ".bak" in the backup folder), beside the backup documents
// of older versions, which still list and restore; without it, backup documents in the
// browser. Retention is the same in both.

import { platform, type ShelvedBackup } from "../platform";
import {
  buildBackupDocument,
  documentTextBatch,
  openBackupDocument,
  type RestoreOutcome,
} from "./backupDocument";
import { queuedWrite } from "./recordIo";
import { isPlainObject } from "./recordPlaces";
import type { BackupDuzov } from "./types";
import { forgetOlderRowsDone, rewriteOlderRows } from "./olderRows";
import { openBody } from "./values";

export type { RestoreOutcome };

/**
 * The kinds a backup restores, the tickets' day totals, voids, reprints and the days'
 * closes and reopens with them;
 * serials, token, messaging and the device row stay.
 */
export const RESTORED_KINDS =
  "settings,credentials,transaction,day_total,ticket_void,reprint,day_close,day_reopen,commission,expense";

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
export function backupNow(options: BackupOptions = {}): Promise<string | null> {
  return platform().backups.make(buildBackupDocument, options.keep);
}

function backupLine(key: string, millis: number, labels: Intl.DateTimeFormat): BackupDuzov {
  const moment = new Date(millis);
  const valid = Number.isNaN(moment.getTime()) ? new Date(0) : moment;
  return { key, timestamp: valid.toISOString(), label: labels.format(valid) };
}

/** Backups newest first: the files with the host, the browser's own without it. */
export async function listBackups(): Promise<BackupDuzov[]> {
  const labels = new Intl.DateTimeFormat("en-IN", LABEL_OPTIONS);
  const backups = await platform().backups.list();
  return backups.map(({ key, millis }) => backupLine(key, millis, labels));
}

function openBackup(key: string): Promise<ShelvedBackup> {
  return platform().backups.open(key, RESTORED_KINDS);
}

/** True when the probed row of a database copy does not open here (another venue's key). */
async function madeElsewhere(backup: ShelvedBackup & { form: "database" }): Promise<boolean> {
  const probe = backup.probe;
  return probe !== null && (await openBody(probe.kind, probe.id, probe.body)) === null;
}

function foreignBackup(name: string): string {
  return `The backup ${name} was made on another computer: its records cannot be opened here, so it was not restored.`;
}

async function restoreDocument(name: string, text: string | null): Promise<RestoreOutcome> {
  const batch = await documentTextBatch(name, text);
  if (typeof batch === "string") return { ok: false, reason: batch };
  await queuedWrite(undefined, (rows) => rows.write(batch));
  return { ok: true };
}

async function restoreShelved(key: string): Promise<RestoreOutcome> {
  const backup = await openBackup(key);
  if (backup.form === "document") return restoreDocument(key, await backup.text());
  if (await madeElsewhere(backup)) return { ok: false, reason: foreignBackup(key) };
  await queuedWrite(undefined, () => backup.restore(RESTORED_KINDS));
  // A copy made before the rows were sealed under the data key brings older rows back.
  await forgetOlderRowsDone();
  rewriteOlderRows().catch((error: unknown) =>
    console.warn("[store] the restored rows were not sealed again under the data key", error),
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
    return await restoreShelved(key);
  } catch (error) {
    return { ok: false, reason: `The backup ${key} was not restored: ${textOf(error)}` };
  }
}

/** The tickets a backup document holds; null when it cannot be opened here. */
async function documentTickets(text: string | null): Promise<number | null> {
  const plain = text ? await openBackupDocument(text) : null;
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
    const backup = await openBackup(key);
    if (backup.form === "document") return documentTickets(await backup.text());
    if (await madeElsewhere(backup)) return null;
    return await backup.countRows("transaction");
  } catch (error) {
    console.warn(`[backup] the tickets of ${key} could not be counted`, error);
    return null;
  }
}

/** True when the backup could be restored here now (for the damaged-database notice). */
async function isRestorable(key: string, wholeDatabase: boolean): Promise<boolean> {
  try {
    const backup = await openBackup(key);
    if (backup.form === "database") return !(await madeElsewhere(backup));
    // Only a database copy can stand in for a damaged database file.
    if (!backup.atHand) return !wholeDatabase;
    return typeof (await documentTextBatch(key, await backup.text())) !== "string";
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

export function deleteBackup(key: string): Promise<void> {
  return platform().backups.remove(key);
}

export { buildBackupDocument };
