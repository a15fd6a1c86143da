// The argument checks of the row storage, the same as the host's: both kinds of
// storage refuse the same rows with errors that name the field, before anything runs.

import type { DayRange, RowQuery, RowWrite } from "./rows";

export const MAX_ID_BYTES = 128;
export const MAX_CREATED_BYTES = 40;
export const MAX_BODY_BYTES = 16 * 1024 * 1024;
export const MAX_LIMIT = 10_000;

const KIND = /^[a-z_]{1,32}$/;
const DAY = /^[0-9]{4}-[0-9]{2}-[0-9]{2}$/;
const LONE_SURROGATE = /[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/;

/** A short, quoted form of a value for an error message. */
function shown(value: unknown): string {
  if (typeof value !== "string") return value === undefined ? "nothing" : typeof value;
  return JSON.stringify(value.length > 40 ? `${value.slice(0, 40)}…` : value);
}

/** UTF-8 length of well-formed text (every code unit of a pair counts two bytes). */
export function utf8Length(text: string): number {
  let bytes = 0;
  for (let i = 0; i < text.length; i++) {
    const unit = text.charCodeAt(i);
    bytes += unit < 0x80 ? 1 : unit < 0x800 || (unit >= 0xd800 && unit < 0xe000) ? 2 : 3;
  }
  return bytes;
}

function checkText(field: string, value: unknown, maxBytes: number): asserts value is string {
  if (typeof value !== "string") throw new Error(`${field} must be text (got ${shown(value)})`);
  if (LONE_SURROGATE.test(value))
    throw new Error(`${field} must be well-formed Unicode text (it holds a lone surrogate)`);
  if (value.length > maxBytes || (value.length * 3 > maxBytes && utf8Length(value) > maxBytes))
    throw new Error(`${field} must be at most ${maxBytes} bytes of UTF-8`);
}

export function checkKind(kind: unknown, field = "kind"): asserts kind is string {
  if (typeof kind !== "string" || !KIND.test(kind))
    throw new Error(`${field} must be 1 to 32 letters a-z or "_" (got ${shown(kind)})`);
}

export function checkId(id: unknown, field = "id"): asserts id is string {
  checkText(field, id, MAX_ID_BYTES);
  if (id === "" || id.includes("\u0000"))
    throw new Error(`${field} must be 1 to ${MAX_ID_BYTES} bytes without NUL (got ${shown(id)})`);
}

/** A row's day: "" or YYYY-MM-DD; in a range, "" means no bound on that side. */
export function checkDay(day: unknown, field = "day"): asserts day is string {
  if (typeof day !== "string" || (day !== "" && !DAY.test(day)))
    throw new Error(`${field} must be "" or YYYY-MM-DD (got ${shown(day)})`);
}

export function checkDayRange(range: DayRange): void {
  checkDay(range.fromDay ?? "", "fromDay");
  checkDay(range.toDay ?? "", "toDay");
}

export function checkQuery(query: RowQuery): void {
  checkKind(query.kind);
  checkDayRange(query);
  const cursor = query.cursor ?? "";
  if (typeof cursor !== "string") throw new Error(`cursor must be text (got ${shown(cursor)})`);
  const limit = query.limit;
  if (!Number.isInteger(limit) || limit < 1 || limit > MAX_LIMIT)
    throw new Error(`limit must be a whole number from 1 to ${MAX_LIMIT} (got ${String(limit)})`);
}

function checkWrite(write: RowWrite, at: string): void {
  if (typeof write !== "object" || write === null)
    throw new Error(`${at} must be an operation (got ${shown(write)})`);
  checkKind(write.kind, `${at}.kind`);
  switch (write.op) {
    case "clear":
      return;
    case "delete":
      checkId(write.id, `${at}.id`);
      return;
    case "put":
      checkId(write.id, `${at}.id`);
      checkDay(write.day, `${at}.day`);
      checkText(`${at}.created`, write.created, MAX_CREATED_BYTES);
      checkText(`${at}.body`, write.body, MAX_BODY_BYTES);
      if (write.expect !== undefined && write.expect !== null)
        checkText(`${at}.expect`, write.expect, MAX_BODY_BYTES);
      return;
    default:
      throw new Error(
        `${at}.op must be "put", "delete" or "clear" (got ${shown((write as { op: unknown }).op)})`,
      );
  }
}

/** Refuses a malformed batch whole, naming the operation's index and field. */
export function checkBatch(batch: readonly RowWrite[]): void {
  // Typed, but it may come from outside: the list itself is checked too.
  const list: unknown = batch;
  if (!Array.isArray(list)) throw new Error("batch must be a list of operations");
  batch.forEach((write, index) => checkWrite(write, `batch[${index}]`));
}
