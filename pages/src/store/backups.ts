// Backups: an envelope of every record at one moment, as files in the backup
// folder (with the host) or as "zq_backup_" keys; ten of each are kept.

import { hasHost, invokeHost } from "./bridge";
import { CREDENTIALS_KEY, getCredentials, hashCredentials, parseCredentials } from "./credentials";
import { scheduleMirror } from "./mirror";
import {
  COMMISSIONS_KEY,
  EXPENSES_KEY,
  SETTINGS_KEY,
  TRANSACTIONS_KEY,
  getCommissions,
  getExpenses,
  getSettings,
  getTransactions,
} from "./records";
import { BACKUP_KEY_PREFIX, localArea, localBackupKeys } from "./storage";
import type { BackupDuzov } from "./types";
import { decryptEnvelope, encryptEnvelope, writeValue } from "./values";

export const BACKUPS_KEPT = 10;

const LABEL_OPTIONS: Intl.DateTimeFormatOptions = {
  day: "2-digit",
  month: "short",
  year: "numeric",
  hour: "2-digit",
  minute: "2-digit",
  second: "2-digit",
};

/** The envelope of every record now: settings, tickets, commissions, expenses, credentials. */
export function buildBackupDocument(now: Date = new Date()): string {
  const document = {
    timestamp: now.toISOString(),
    settings: getSettings(),
    transactions: getTransactions(),
    commissions: getCommissions(),
    expenses: getExpenses(),
    credentials: getCredentials(),
  };
  return encryptEnvelope(JSON.stringify(document));
}

function writeLocalBackup(millis: number, envelope: string): void {
  const area = localArea();
  area.setItem(BACKUP_KEY_PREFIX + millis, envelope);
  const keys = localBackupKeys();
  for (const key of keys.slice(0, Math.max(0, keys.length - BACKUPS_KEPT))) area.removeItem(key);
}

/** Makes a backup and keeps the ten newest. Errors reach the caller. */
export async function backupNow(): Promise<void> {
  const now = new Date();
  const envelope = buildBackupDocument(now);
  if (!hasHost()) {
    writeLocalBackup(now.getTime(), envelope);
    return;
  }
  await invokeHost("save_backup_file", { filename: `backup_${now.getTime()}.bak`, data: envelope });
  const names = await invokeHost<string[]>("list_backup_files");
  for (const name of names.slice(BACKUPS_KEPT)) {
    await invokeHost("delete_backup_file", { filename: name });
  }
}

/** A local backup even with the host, for page hide and unload; a full storage means no backup. */
export function silentLocalBackup(): void {
  try {
    const now = new Date();
    writeLocalBackup(now.getTime(), buildBackupDocument(now));
  } catch {
    /* no room or no storage: nothing to report at unload */
  }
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

/** Backups newest first: the files with the host, the local keys without it. */
export async function listBackups(): Promise<BackupDuzov[]> {
  const labels = new Intl.DateTimeFormat("en-IN", LABEL_OPTIONS);
  if (hasHost()) {
    const names = await invokeHost<string[]>("list_backup_files");
    return names.map((name) =>
      backupLine(name, momentOf(name.replace("backup_", "").replace(".bak", "")), labels),
    );
  }
  return localBackupKeys()
    .reverse()
    .map((key) => backupLine(key, momentOf(key.slice(BACKUP_KEY_PREFIX.length)), labels));
}

const restoredRecords: [member: string, key: string][] = [
  ["settings", SETTINGS_KEY],
  ["transactions", TRANSACTIONS_KEY],
  ["commissions", COMMISSIONS_KEY],
  ["expenses", EXPENSES_KEY],
  ["credentials", CREDENTIALS_KEY],
];

function restoredText(member: string, value: unknown): string {
  if (member !== "credentials") return JSON.stringify(value);
  const credentials = parseCredentials(value);
  // A backup from before hashing carries the password as typed; it is hashed as it comes in.
  if (credentials && "password" in credentials) {
    return JSON.stringify(hashCredentials(credentials));
  }
  return JSON.stringify(value);
}

/** Overwrites the five records with the backup's. False when it cannot be read here. */
export async function restoreBackup(key: string): Promise<boolean> {
  try {
    const text = hasHost()
      ? await invokeHost<string | null>("load_backup_file", { filename: key })
      : localArea().getItem(key);
    if (typeof text !== "string" || text === "") return false;
    const plain = decryptEnvelope(text);
    if (plain === null) return false;
    const document: unknown = JSON.parse(plain);
    if (typeof document !== "object" || document === null || Array.isArray(document)) return false;
    const members = document as Record<string, unknown>;
    for (const [member, recordKey] of restoredRecords) {
      const value = members[member];
      if (value !== undefined && value !== null) writeValue(recordKey, restoredText(member, value));
    }
    return true;
  } catch (error) {
    console.warn(`Restoring the backup ${key} failed:`, error);
    return false;
  }
}

export async function deleteBackup(key: string): Promise<void> {
  if (hasHost()) {
    await invokeHost("delete_backup_file", { filename: key });
    return;
  }
  localArea().removeItem(key);
  scheduleMirror();
}
