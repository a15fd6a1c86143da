// The rows of the desktop host's SQLite database, through the record bridge commands.
// Every argument crosses as text; the host checks them again.

import { hostCommands } from "../platform/hostCommands";
import { checkBatch, checkDayRange, checkId, checkKind, checkQuery } from "./rowChecks";
import {
  RowConflict,
  type DayRange,
  type RecordRows,
  type OlderRowsPage,
  type OpenedRowPage,
  type RowPage,
  type RowQuery,
  type RowStoreStatus,
  type RowWrite,
  type SealOlderRequest,
} from "./rows";

const CONFLICT = "conflict:";

/** The host's rejection as an Error: a failed `expect` as a RowConflict. */
function hostFailure(error: unknown): Error {
  if (error instanceof Error) return error;
  const text = typeof error === "string" ? error : String(error);
  return text.startsWith(CONFLICT) ? new RowConflict(text) : new Error(text);
}

/** The command's checked reply; the host's refusal as an Error. */
async function call<T>(command: () => Promise<T>): Promise<T> {
  try {
    return await command();
  } catch (error) {
    throw hostFailure(error);
  }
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

/** A query's arguments as the host's query commands take them. */
function queryArgs(request: RowQuery) {
  return {
    kind: request.kind,
    fromDay: request.fromDay ?? "",
    toDay: request.toDay ?? "",
    cursor: request.cursor ?? "",
    limit: String(request.limit),
  };
}

export function createHostRows(): RecordRows {
  async function status(): Promise<RowStoreStatus> {
    return call(() => hostCommands.record_status());
  }

  async function write(batch: readonly RowWrite[]): Promise<void> {
    checkBatch(batch);
    await call(() => hostCommands.record_write({ batch: batchText(batch) }));
  }

  async function read(kind: string, id: string): Promise<string | null> {
    checkKind(kind);
    checkId(id);
    return call(() => hostCommands.record_read({ kind, id }));
  }

  async function query(request: RowQuery): Promise<RowPage> {
    checkQuery(request);
    return call(() => hostCommands.record_query(queryArgs(request)));
  }

  async function queryOpened(request: RowQuery): Promise<OpenedRowPage> {
    checkQuery(request);
    return call(() => hostCommands.record_query_opened(queryArgs(request)));
  }

  async function sealOlder(request: SealOlderRequest): Promise<OlderRowsPage> {
    checkKind(request.kind);
    return call(() =>
      hostCommands.record_seal_older({
        kind: request.kind,
        cursor: request.cursor,
        limit: String(request.limit),
        passphrases: JSON.stringify(request.passphrases),
      }),
    );
  }

  async function count(kind: string, range: DayRange = {}): Promise<number> {
    checkKind(kind);
    checkDayRange(range);
    return call(() =>
      hostCommands.record_count({ kind, fromDay: range.fromDay ?? "", toDay: range.toDay ?? "" }),
    );
  }

  return { status, write, read, query, queryOpened, count, sealOlder };
}
