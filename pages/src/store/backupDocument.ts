// The backup document: the envelope of {timestamp, settings, transactions,
// commissions, expenses, voids, reprints, closes, reopens, credentials}. A plain browser's backups are documents, and
// so are the backup files of older versions; restoring one writes one batch.

import { ADMIN_ID, getCredentials, hashCredentials, parseCredentials } from "./credentials";
import { getDayCloses, getDayReopens } from "./dayCloses";
import { getCommissions, getExpenses } from "./entries";
import { sealedPut } from "./recordIo";
import { isPlainObject, listPuts, type ListKind } from "./recordPlaces";
import type { RowWrite } from "./rows";
import { getSettings, SETTINGS_ID } from "./settings";
import { getReprints, getVoids } from "./ticketMistakes";
import { getTransactions } from "./tickets";
import { openBody, sealBody } from "./values";

/** What a backup document is sealed to, as if it were a row of its own. */
const BACKUP_KIND = "backup";
const BACKUP_ID = "document";

export type RestoreOutcome = { ok: true } | { ok: false; reason: string };

/** The envelope of every record a backup holds, as they stand now. */
export async function buildBackupDocument(now: Date = new Date()): Promise<string> {
  const document = {
    timestamp: now.toISOString(),
    settings: await getSettings(),
    transactions: await getTransactions(),
    commissions: await getCommissions(),
    expenses: await getExpenses(),
    voids: await getVoids(),
    reprints: await getReprints(),
    closes: await getDayCloses(),
    reopens: await getDayReopens(),
    credentials: await getCredentials(),
  };
  return sealBody(BACKUP_KIND, BACKUP_ID, JSON.stringify(document));
}

const LISTS: [member: string, kind: ListKind][] = [
  ["transactions", "transaction"],
  ["commissions", "commission"],
  ["expenses", "expense"],
  ["voids", "ticket_void"],
  ["reprints", "reprint"],
  ["closes", "day_close"],
  ["reopens", "day_reopen"],
];

/**
 * The writes that put the document's records in place of the current ones: a
 * present list replaces its kind whole (an empty one empties it), an absent or
 * null member leaves its records. A text saying what is wrong when it cannot be used.
 */
export async function documentRestoreBatch(
  name: string,
  plain: string,
): Promise<RowWrite[] | string> {
  let document: unknown;
  try {
    document = JSON.parse(plain);
  } catch {
    document = undefined;
  }
  if (!isPlainObject(document)) {
    return `The backup ${name} is damaged: it holds no backup document. Nothing was restored.`;
  }
  const writes: RowWrite[] = [];
  const { settings, credentials } = document;
  if (settings !== undefined && settings !== null) {
    writes.push(await sealedPut("settings", SETTINGS_ID, JSON.stringify(settings)));
  }
  for (const [member, kind] of LISTS) {
    const list = document[member];
    if (list === undefined || list === null) continue;
    if (!Array.isArray(list)) {
      return `The backup ${name} is damaged: its ${member} are not a list. Nothing was restored.`;
    }
    writes.push({ op: "clear", kind }, ...(await listPuts(kind, list, sealBody)));
    // The document holds no day totals: the next read of a period works them out again.
    if (kind === "transaction") writes.push({ op: "clear", kind: "day_total" });
  }
  if (credentials !== undefined && credentials !== null) {
    const parsed = parseCredentials(credentials);
    if (parsed === null) {
      return `The backup ${name} is damaged: its sign-in credentials cannot be read. Nothing was restored.`;
    }
    // A backup from before hashing carries the password as typed; it is hashed on the way in.
    const hashed = "password" in parsed ? hashCredentials(parsed) : parsed;
    writes.push(await sealedPut("credentials", ADMIN_ID, JSON.stringify(hashed)));
  }
  return writes;
}

/** The plain text of a backup document (sealed under the data key, or an older envelope). */
export function openBackupDocument(text: string): Promise<string | null> {
  return openBody(BACKUP_KIND, BACKUP_ID, text.trim());
}

/** The writes of a stored backup text, or why it cannot be restored here. */
export async function documentTextBatch(
  name: string,
  text: string | null,
): Promise<RowWrite[] | string> {
  if (!text) return `The backup ${name} is missing or empty. Nothing was restored.`;
  const plain = await openBackupDocument(text);
  if (plain === null) {
    return `The backup ${name} was made on another computer, or is damaged: it cannot be opened here. Nothing was restored.`;
  }
  return documentRestoreBatch(name, plain);
}
