// Where a record of a list goes among the rows: its id, its day and its created
// moment, worked out from the record itself as older versions and backups hold it.

import { isDayText, localDayOfMoment } from "./calendar";
import type { RowWrite } from "./rows";

const MAX_ID_BYTES = 128;
const MAX_CREATED_BYTES = 40;
const utf8 = new TextEncoder();

/** A random RFC 4122 version-4 UUID in lower case. */
export function newRecordId(): string {
  return crypto.randomUUID().toLowerCase();
}

export type StoredRecord = Record<string, unknown> & { id: string };

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** The record with a usable row id: its own, or a new one when it has none (else it could never be deleted). */
export function withUsableId(record: Record<string, unknown>): StoredRecord {
  const id = record.id;
  const usable =
    typeof id === "string" &&
    id !== "" &&
    !id.includes("\0") &&
    utf8.encode(id).length <= MAX_ID_BYTES;
  return usable ? (record as StoredRecord) : { ...record, id: newRecordId() };
}

/** created_at when it fits the row's column, else "". */
export function createdOf(record: Record<string, unknown>): string {
  const created = record.created_at;
  return typeof created === "string" && utf8.encode(created).length <= MAX_CREATED_BYTES
    ? created
    : "";
}

/** A ticket's day: the date in its number, else the local day of its moments. */
export function ticketDayOf(record: Record<string, unknown>): string {
  const number = typeof record.ticket_number === "string" ? record.ticket_number : "";
  const match = /^(\d{4})(\d{2})(\d{2})-ZUVO-/.exec(number);
  const fromNumber = match ? `${match[1]}-${match[2]}-${match[3]}` : "";
  if (isDayText(fromNumber)) return fromNumber;
  return localDayOfMoment(record.created_at) || localDayOfMoment(record.transaction_date);
}

/** A commission's or expense's day: its `date`, else the local day it was stored. */
export function entryDayOf(record: Record<string, unknown>): string {
  return isDayText(record.date) ? record.date : localDayOfMoment(record.created_at);
}

export type ListKind =
  "transaction" | "commission" | "expense" | "ticket_void" | "reprint" | "day_close" | "day_reopen";

/** A close's or reopen's day: the day it names. */
function namedDayOf(record: Record<string, unknown>): string {
  return isDayText(record.day) ? record.day : localDayOfMoment(record.created_at);
}

/**
 * The puts of a list kept newest first, as older versions and backup documents
 * hold it: stored oldest first, so the rows read back in the list's order.
 * Entries that are not objects are passed over.
 */
export async function listPuts(
  kind: ListKind,
  list: readonly unknown[],
  seal: (kind: ListKind, id: string, plain: string) => Promise<string>,
): Promise<RowWrite[]> {
  // A void lives on its ticket's day; a reprint, like an entry, on the day it was made.
  // A close and its reopen live on the day they close.
  const dayOf =
    kind === "transaction" || kind === "ticket_void"
      ? ticketDayOf
      : kind === "day_close" || kind === "day_reopen"
        ? namedDayOf
        : entryDayOf;
  const puts: RowWrite[] = [];
  for (let i = list.length - 1; i >= 0; i--) {
    const entry = list[i];
    if (!isPlainObject(entry)) continue;
    const record = withUsableId(entry);
    puts.push({
      op: "put",
      kind,
      id: record.id,
      day: dayOf(record),
      created: createdOf(record),
      body: await seal(kind, record.id, JSON.stringify(record)),
    });
  }
  return puts;
}
