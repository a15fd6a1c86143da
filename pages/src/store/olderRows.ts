// Rows sealed by older versions (envelopes under a passphrase made from the device) are sealed
// again under the data key in the background, while the counter sells: a batch at a time, each
// put expecting the very body it read, so a row changed meanwhile is never overwritten with
// an older copy. A stop in the middle loses nothing: every row is whole under one key or the
// other, and the next start goes on from what is left.

import { fallbackPassphrase, storePassphrase } from "./passphrase";
import { quietly, quietWrite, writesSettled } from "./recordIo";
import { recordRows } from "./rowStore";
import {
  RECORD_KINDS,
  isRowConflict,
  type RecordKind,
  type RecordRows,
  type RowWrite,
  type StoredRow,
} from "./rows";
import { isSealedRecord } from "./sealedRecord";
import { openBody, sealBody } from "./values";

/**
 * The meta row that says every row was looked at since the last restore, so that later starts
 * read nothing: a year of tickets is not paged through at every start for rows that are gone.
 */
export const OLDER_ROWS_DONE_ID = "older-rows-sealed";

/**
 * Rows read and written per batch: small enough that a sale waits at most one batch's read
 * or write, since each batch begins only once the writes queued before it have ended.
 */
export const REWRITE_BATCH_ROWS = 250;

// The device row holds the scrambled identifier, which is no sealed record.
const SEALED_KINDS = RECORD_KINDS.filter((kind) => kind !== "device");

export interface RewriteProgress {
  /** Rows looked at so far, of `total`. */
  done: number;
  total: number;
  /** Rows sealed again under the data key so far. */
  rewritten: number;
  /** Older rows that open under no passphrase here, left as they are. */
  unreadable: number;
  finished: boolean;
}

type Listener = (progress: RewriteProgress) => void;
const listeners = new Set<Listener>();
let latest: RewriteProgress | null = null;
let running: Promise<RewriteProgress> | null = null;

/** The rewrite's progress as it goes; called at once with the latest. Gives the unsubscribe. */
export function watchOlderRows(listener: Listener): () => void {
  listeners.add(listener);
  if (latest) listener(latest);
  return () => listeners.delete(listener);
}

function announce(progress: RewriteProgress): void {
  latest = { ...progress };
  for (const listener of listeners) listener(latest);
}

/** The put sealing the row's text under the data key, guarded by the body it had; null when it does not open. */
async function resealed(kind: RecordKind, row: StoredRow): Promise<RowWrite | null> {
  const text = await openBody(kind, row.id, row.body);
  if (text === null) return null;
  return {
    op: "put",
    kind,
    id: row.id,
    day: row.day,
    created: row.created,
    body: await sealBody(kind, row.id, text),
    expect: row.body,
  };
}

/** Writes the batch; a row changed meanwhile drops out (its new body is the key's already). */
async function writeGuarded(batch: RowWrite[]): Promise<number> {
  try {
    await quietWrite(batch);
    return batch.length;
  } catch (error) {
    if (!isRowConflict(error)) throw error;
  }
  let written = 0;
  for (const put of batch) {
    try {
      await quietWrite([put]);
      written += 1;
    } catch (error) {
      if (!isRowConflict(error)) throw error;
    }
  }
  return written;
}

/**
 * The host seals a page in one command, natively, on its database thread: in the write queue,
 * so that it never lands between a read and the write that counts on it.
 */
async function sealKindInHost(
  sealOlder: NonNullable<RecordRows["sealOlder"]>,
  kind: RecordKind,
  progress: RewriteProgress,
): Promise<void> {
  const passphrases = [...new Set([storePassphrase(), fallbackPassphrase])];
  let cursor = "";
  for (;;) {
    const page = await quietly(() =>
      sealOlder({ kind, cursor, limit: REWRITE_BATCH_ROWS, passphrases }),
    );
    progress.rewritten += page.sealed;
    progress.unreadable += page.unreadable;
    progress.done += page.looked;
    announce(progress);
    if (page.next === null) return;
    cursor = page.next;
  }
}

async function rewriteKind(kind: RecordKind, progress: RewriteProgress): Promise<void> {
  const rows = recordRows();
  if (rows.sealOlder) return sealKindInHost(rows.sealOlder.bind(rows), kind, progress);
  let cursor = "";
  for (;;) {
    // A sale queued meanwhile goes first: a restored year is paged through behind the counter,
    // not in front of it.
    await writesSettled();
    const page = await rows.query({ kind, cursor, limit: REWRITE_BATCH_ROWS });
    const older = page.rows.filter((row) => !isSealedRecord(row.body));
    const puts = await Promise.all(older.map((row) => resealed(kind, row)));
    const batch = puts.filter((put): put is RowWrite => put !== null);
    progress.unreadable += older.length - batch.length;
    if (batch.length > 0) progress.rewritten += await writeGuarded(batch);
    progress.done += page.rows.length;
    announce(progress);
    if (page.next === null) return;
    cursor = page.next;
  }
}

async function rewriteAll(): Promise<RewriteProgress> {
  const rows = recordRows();
  if ((await rows.read("meta", OLDER_ROWS_DONE_ID)) !== null) {
    const done: RewriteProgress = {
      done: 0,
      total: 0,
      rewritten: 0,
      unreadable: 0,
      finished: true,
    };
    announce(done);
    return done;
  }
  const counts = await Promise.all(SEALED_KINDS.map((kind) => rows.count(kind)));
  const progress: RewriteProgress = {
    done: 0,
    total: counts.reduce((sum, n) => sum + n, 0),
    rewritten: 0,
    unreadable: 0,
    finished: false,
  };
  announce(progress);
  for (const kind of SEALED_KINDS) await rewriteKind(kind, progress);
  progress.done = Math.max(progress.done, progress.total);
  const marker = JSON.stringify({ at: new Date().toISOString(), ...progress, finished: true });
  await quietWrite([
    {
      op: "put",
      kind: "meta",
      id: OLDER_ROWS_DONE_ID,
      day: "",
      created: "",
      body: await sealBody("meta", OLDER_ROWS_DONE_ID, marker),
    },
  ]);
  progress.finished = true;
  announce(progress);
  return progress;
}

/** Makes the next run look at every row again: a restore may have brought older rows back. */
export function forgetOlderRowsDone(): Promise<void> {
  return quietWrite([{ op: "delete", kind: "meta", id: OLDER_ROWS_DONE_ID }]);
}

/**
 * Seals every older row again under the data key; one run at a time per page. Rows written
 * while it runs are the key's already, so a row the pages of a kind meet twice is left alone.
 */
export function rewriteOlderRows(): Promise<RewriteProgress> {
  running ??= rewriteAll().finally(() => {
    running = null;
  });
  return running;
}
