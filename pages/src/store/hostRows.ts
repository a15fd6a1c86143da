// The rows of the desktop host's SQLite database, through the record bridge commands.
// Every argument crosses as text; the host checks them again.

import { invokeHost } from "./bridge";
import { checkBatch, checkDayRange, checkId, checkKind, checkQuery } from "./rowChecks";
import {
  RowConflict,
  type DayRange,
  type RecordRows,
  type RowPage,
  type RowQuery,
  type RowStoreStatus,
  type RowWrite,
  type StoredRow,
} from "./rows";

const CONFLICT = "conflict:";

/** The host's rejection as an Error: a failed `expect` as a RowConflict. */
function hostFailure(error: unknown): Error {
  const text = typeof error === "string" ? error : String(error);
  return text.startsWith(CONFLICT) ? new RowConflict(text) : new Error(text);
}

async function call(command: Parameters<typeof invokeHost>[0], args: Record<string, string>) {
  try {
    return await invokeHost(command, args);
  } catch (error) {
    throw hostFailure(error);
  }
}

function unexpected(command: string, value: unknown): Error {
  return new Error(`The host answered ${command} with ${JSON.stringify(value) ?? "nothing"}`);
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** Only the contract's fields cross, whatever else the caller's objects hold. */
function batchText(batch: readonly RowWrite[]): string {
  return JSON.stringify(
    batch.map((write) => {
      if (write.op === "clear") return { op: write.op, kind: write.kind };
      if (write.op === "delete") return { op: write.op, kind: write.kind, id: write.id };
      const { op, kind, id, day, created, body } = write;
      const put = { op, kind, id, day, created, body };
      return write.expect === undefined ? put : { ...put, expect: write.expect };
    }),
  );
}

function storedRow(value: unknown): StoredRow | null {
  if (!isRecord(value)) return null;
  const { id, day, created, body } = value;
  if (typeof id !== "string" || typeof day !== "string") return null;
  if (typeof created !== "string" || typeof body !== "string") return null;
  return { id, day, created, body };
}

export function createHostRows(): RecordRows {
  async function status(): Promise<RowStoreStatus> {
    const value = await call("record_status", {});
    if (isRecord(value) && (value.state === "ready" || value.state === "damaged")) {
      const { state, file, reason } = value;
      if (typeof file === "string" && (typeof reason === "string" || reason === null))
        return { state, file, reason };
    }
    throw unexpected("record_status", value);
  }

  async function write(batch: readonly RowWrite[]): Promise<void> {
    checkBatch(batch);
    await call("record_write", { batch: batchText(batch) });
  }

  async function read(kind: string, id: string): Promise<string | null> {
    checkKind(kind);
    checkId(id);
    const value = await call("record_read", { kind, id });
    if (typeof value === "string" || value === null) return value;
    throw unexpected("record_read", value);
  }

  async function query(request: RowQuery): Promise<RowPage> {
    checkQuery(request);
    const value = await call("record_query", {
      kind: request.kind,
      fromDay: request.fromDay ?? "",
      toDay: request.toDay ?? "",
      cursor: request.cursor ?? "",
      limit: String(request.limit),
    });
    if (isRecord(value) && Array.isArray(value.rows)) {
      const rows = value.rows.map(storedRow);
      const next = value.next;
      if (rows.every((row) => row !== null) && (typeof next === "string" || next === null))
        return { rows, next };
    }
    throw unexpected("record_query", value);
  }

  async function count(kind: string, range: DayRange = {}): Promise<number> {
    checkKind(kind);
    checkDayRange(range);
    const value = await call("record_count", {
      kind,
      fromDay: range.fromDay ?? "",
      toDay: range.toDay ?? "",
    });
    if (typeof value === "number" && Number.isInteger(value) && value >= 0) return value;
    throw unexpected("record_count", value);
  }

  return { status, write, read, query, count };
}
