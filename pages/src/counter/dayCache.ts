// Today's records as the day summary holds them between reads: after a ticket, only the
// newest tickets are read and put on top of the ones already held, once the store's own
// count shows that nothing else changed; anything else reads the kind whole.

import { localDateString, todayRange } from "../store/calendar";
import type { DayRange } from "../store/rows";
import { newestRecords } from "../store/newestRecords";
import type { Transaction } from "../store/types";
import type { Changes } from "./followChanges";
import {
  readSettings,
  readToday,
  readTodaysCommissions,
  readTodaysExpenses,
  readTodaysReprints,
  readTodaysTickets,
  readTodaysVoids,
  type TodaysRecords,
} from "./todayRecords";

export interface DayCache extends TodaysRecords {
  /** The local day the records are of, YYYY-MM-DD. */
  day: string;
}

/** Tickets read on top of those held; more new ones than this read the day whole. */
export const NEWEST_READ = 16;

/**
 * The day's tickets: the held ones with the new ones on top, when the newest rows are
 * new tickets followed by the newest held one and the day's count grew by exactly that
 * many; otherwise null (something was deleted, or too much happened).
 */
export async function ticketsOnTop(
  held: readonly Transaction[],
  range: DayRange,
): Promise<Transaction[] | null> {
  const { records, total } = await newestRecords<Transaction>("transaction", range, NEWEST_READ);
  const newest = held[0];
  const added =
    newest === undefined ? records.length : records.findIndex((r) => r?.id === newest.id);
  if (added < 0 || total !== held.length + added) return null;
  const fresh = records.slice(0, added);
  if (fresh.some((r) => r === null)) return null;
  return [...(fresh as Transaction[]), ...held];
}

export async function updateDay(
  held: DayCache | null,
  changes: Changes,
  now: Date = new Date(),
): Promise<DayCache> {
  const day = localDateString(now);
  if (held === null || changes === "everything" || held.day !== day) {
    return { day, ...(await readToday(now)) };
  }
  const [settings, transactions, voids, reprints, commissions, expenses] = await Promise.all([
    changes.has("settings") ? readSettings() : held.settings,
    changes.has("transaction")
      ? ticketsOnTop(held.transactions, todayRange(now)).then(
          (tickets) => tickets ?? readTodaysTickets(now),
        )
      : held.transactions,
    // A deleted ticket may take its void with it.
    changes.has("ticket_void") || changes.has("transaction") ? readTodaysVoids(now) : held.voids,
    changes.has("reprint") ? readTodaysReprints(now) : held.reprints,
    changes.has("commission") ? readTodaysCommissions(now) : held.commissions,
    changes.has("expense") ? readTodaysExpenses(now) : held.expenses,
  ]);
  return { day, settings, transactions, voids, reprints, commissions, expenses };
}
