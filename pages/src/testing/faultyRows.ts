// Rows that fail where a test says, around real ones: a full disk, a damaged file,
// another window that got there first.

import type { RecordRows, RowStoreStatus, RowWrite } from "../store/rows";

export interface FaultyRows extends RecordRows {
  /** The error a batch fails with (nothing of it written); undefined lets it through. */
  refuse?: (batch: readonly RowWrite[]) => unknown;
  /** Runs before each write goes through (another window's write, for instance). */
  beforeWrite?: (batch: readonly RowWrite[]) => Promise<void>;
  /** Every batch that reached the rows, in order. */
  batches: (readonly RowWrite[])[];
  /** What status() answers; the rows' own unless a test replaces it. */
  status: () => Promise<RowStoreStatus>;
}

export function faultyRows(inner: RecordRows): FaultyRows {
  const rows: FaultyRows = {
    batches: [],
    status: () => inner.status(),
    read: (kind, id) => inner.read(kind, id),
    query: (query) => inner.query(query),
    queryOpened: (query) => inner.queryOpened(query),
    count: (kind, range) => inner.count(kind, range),
    async write(batch) {
      await rows.beforeWrite?.(batch);
      const error = rows.refuse?.(batch);
      // eslint-disable-next-line @typescript-eslint/only-throw-error -- the refusal as the test gave it: an Error, or the host's text
      if (error !== undefined) throw error;
      rows.batches.push(batch);
      await inner.write(batch);
    },
  };
  return rows;
}

/** A refusal of the next `times` batches, each with the error. */
export function refuseTimes(times: number, error: () => unknown) {
  let left = times;
  return () => (left-- > 0 ? error() : undefined);
}

/** A refusal of every batch that puts a row of the kind. */
export function refusePutsOf(kind: string, error: () => unknown) {
  return (batch: readonly RowWrite[]) =>
    batch.some((write) => write.op === "put" && write.kind === kind) ? error() : undefined;
}
