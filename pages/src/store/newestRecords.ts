// The newest records of a list and the size of the list, for a screen that already holds
// the rest: it checks that only new rows came on top before it adds them to what it has.

import { recordRows } from "./rowStore";
import type { DayRange } from "./rows";
import type { ListKind } from "./recordPlaces";
import { openRecord } from "./openRecord";

export interface NewestRecords<T> {
  /** The newest `limit` rows of the range, newest first; null in place of a row that does not open here. */
  records: (T | null)[];
  /** Every row of the range, the unreadable ones too. */
  total: number;
}

export async function newestRecords<T>(
  kind: ListKind,
  range: DayRange,
  limit: number,
): Promise<NewestRecords<T>> {
  if (!Number.isInteger(limit) || limit < 1 || limit > 10_000) {
    throw new Error(`newestRecords: limit must be a whole number from 1 to 10,000, not ${limit}`);
  }
  const rows = recordRows();
  const [page, total] = await Promise.all([
    rows.query({ kind, fromDay: range.fromDay ?? "", toDay: range.toDay ?? "", cursor: "", limit }),
    rows.count(kind, range),
  ]);
  const records = await Promise.all(page.rows.map((row) => openRecord<T>(kind, row.id, row.body)));
  return { records, total };
}
