// The counter's reads of the store: the settings, and the records of the local day only,
// through the store's day ranges. A list that cannot be read counts as empty.

import {
  defaultSettings,
  getCommissions,
  getExpenses,
  getSettings,
  getReprints,
  getTransactions,
  getVoids,
} from "../store";
import { localDateString, todayRange } from "../store/calendar";
import { newestRecords } from "../store/newestRecords";
import type { DayRange } from "../store/rows";
import type {
  Commission,
  Expense,
  Settings,
  TicketReprint,
  TicketVoid,
  Transaction,
} from "../store/types";

/** The stored settings; the defaults, with a warning, when they cannot be read. */
export async function readSettings(): Promise<Settings> {
  try {
    return await getSettings();
  } catch (error) {
    console.warn("[counter] could not read the settings; using the defaults", error);
    return { ...defaultSettings };
  }
}

async function listOrEmpty<T>(what: string, read: Promise<T[]>): Promise<T[]> {
  try {
    return await read;
  } catch (error) {
    console.warn(`[counter] could not read ${what}; showing none`, error);
    return [];
  }
}

/** The entries dated today: the store's rows of the day, less any row whose date says otherwise. */
async function todaysEntries<T extends { date: string }>(
  what: string,
  read: (range: DayRange) => Promise<T[]>,
  now: Date,
): Promise<T[]> {
  const range = todayRange(now);
  const entries = await listOrEmpty(what, read(range));
  return entries.filter((e) => e.date === range.fromDay);
}

export function readTodaysCommissions(now: Date = new Date()): Promise<Commission[]> {
  return todaysEntries("today's commissions", getCommissions, now);
}

export function readTodaysExpenses(now: Date = new Date()): Promise<Expense[]> {
  return todaysEntries("today's expenses", getExpenses, now);
}

/** Earlier commissions the name suggestions are taken from, newest first: a few years of a busy counter. */
export const EARLIER_COMMISSIONS_READ = 5_000;

/**
 * The newest commissions of the days before today: the names the commission form
 * suggests. Read when the form is first used, not after every change.
 */
export async function readEarlierCommissions(now: Date = new Date()): Promise<Commission[]> {
  const yesterday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1);
  try {
    const { records } = await newestRecords<Commission>(
      "commission",
      { toDay: localDateString(yesterday) },
      EARLIER_COMMISSIONS_READ,
    );
    return records.filter((c): c is Commission => c !== null && typeof c.person_name === "string");
  } catch (error) {
    console.warn("[counter] could not read earlier commissions; suggesting none", error);
    return [];
  }
}

export function readTodaysTickets(now: Date = new Date()): Promise<Transaction[]> {
  return listOrEmpty("today's tickets", getTransactions(todayRange(now)));
}

/** The voids of today's tickets. */
export function readTodaysVoids(now: Date = new Date()): Promise<TicketVoid[]> {
  return listOrEmpty("today's voids", getVoids(todayRange(now)));
}

/** The reprints made today. */
export function readTodaysReprints(now: Date = new Date()): Promise<TicketReprint[]> {
  return listOrEmpty("today's reprints", getReprints(todayRange(now)));
}

export interface TodaysRecords {
  settings: Settings;
  transactions: Transaction[];
  voids: TicketVoid[];
  reprints: TicketReprint[];
  commissions: Commission[];
  expenses: Expense[];
}

/** Everything the day summary shows, read afresh. */
export async function readToday(now: Date = new Date()): Promise<TodaysRecords> {
  const [settings, transactions, voids, reprints, commissions, expenses] = await Promise.all([
    readSettings(),
    readTodaysTickets(now),
    readTodaysVoids(now),
    readTodaysReprints(now),
    readTodaysCommissions(now),
    readTodaysExpenses(now),
  ]);
  return { settings, transactions, voids, reprints, commissions, expenses };
}
