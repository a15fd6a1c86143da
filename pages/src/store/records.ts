// The domain records: settings, tickets, commissions and expenses, with their
// defaults. Lists are kept newest first and never re-sorted.

import { keysWithPrefix, localArea } from "./storage";
import { scheduleMirror } from "./mirror";
import { emitChange, readValue, removeValue, writeValue } from "./values";
import type {
  Commission,
  CommissionInput,
  Expense,
  ExpenseInput,
  Settings,
  Transaction,
  TransactionInput,
} from "./types";

export const SETTINGS_KEY = "zq_ticket_settings";
export const TRANSACTIONS_KEY = "zq_ticket_transactions";
export const COMMISSIONS_KEY = "zq_commissions";
export const EXPENSES_KEY = "zq_expenses";
export const SERIAL_KEY_PREFIX = "zq_serial_";

const pagesLoadedAt = new Date().toISOString();

export const defaultSettings: Readonly<Settings> = Object.freeze({
  id: "local",
  member_price: 100,
  adult_price: 100,
  child_price: 50,
  male_price: 100,
  female_price: 100,
  member_mode: "members",
  currency: "INR",
  currency_symbol: "₹",
  header_top: "Welcome to",
  header_title: "ZUVO Duzov",
  header_bottom: "Seamless Duzov Management",
  ticket_title: "Duzov Ticket",
  ticket_subtitle: "",
  logo_url: null,
  primary_color: "#8B5E3C",
  secondary_color: "#E07B39",
  accent_color: "#2A9D8F",
  background_color: "#ffffff",
  text_color: "#3D2C2E",
  font_family: "Nunito, Arial, sans-serif",
  footer_text: "Thank you for visiting!",
  show_date_time: true,
  show_ticket_number: true,
  tickets_per_row: 2,
  created_at: pagesLoadedAt,
  updated_at: pagesLoadedAt,
});

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

export function getSettings(): Settings {
  const text = readValue(SETTINGS_KEY);
  if (text === null) return { ...defaultSettings };
  try {
    const stored: unknown = JSON.parse(text);
    return isPlainObject(stored)
      ? ({ ...defaultSettings, ...stored } as Settings)
      : { ...defaultSettings };
  } catch {
    return { ...defaultSettings };
  }
}

/** Overlays the given fields on the current settings, stamps updated_at, stores the whole. */
export function saveSettings(partial: Partial<Settings>): Settings {
  const settings: Settings = {
    ...getSettings(),
    ...partial,
    updated_at: new Date().toISOString(),
  };
  writeValue(SETTINGS_KEY, JSON.stringify(settings));
  return settings;
}

function readList<T>(key: string): T[] {
  const text = readValue(key);
  if (text === null) return [];
  try {
    const list: unknown = JSON.parse(text);
    return Array.isArray(list) ? (list as T[]) : [];
  } catch {
    return [];
  }
}

function prepend<T>(key: string, record: T): T {
  const list = readList<T>(key);
  list.unshift(record);
  writeValue(key, JSON.stringify(list));
  return record;
}

function removeById(key: string, id: string): void {
  const list = readList<{ id?: unknown }>(key).filter((record) => record.id !== id);
  writeValue(key, JSON.stringify(list));
}

function newId(): string {
  return crypto.randomUUID().toLowerCase();
}

export function getTransactions(): Transaction[] {
  return readList<Transaction>(TRANSACTIONS_KEY);
}

/** Stores a ticket at the front of the list with its id, total_persons and created_at. */
export function addTransaction(input: TransactionInput, now: Date = new Date()): Transaction {
  return prepend<Transaction>(TRANSACTIONS_KEY, {
    ...input,
    id: newId(),
    total_persons: input.member_count,
    created_at: now.toISOString(),
  });
}

export function deleteTransaction(id: string): void {
  removeById(TRANSACTIONS_KEY, id);
}

/** Removes every ticket; the daily counters stay, so numbering continues. */
export function clearTransactions(): void {
  removeValue(TRANSACTIONS_KEY);
  emitChange(TRANSACTIONS_KEY);
}

/** Removes every ticket and every daily counter; each day's numbering starts at 001 again. */
export function clearTransactionsAndSerials(): void {
  const area = localArea();
  area.removeItem(TRANSACTIONS_KEY);
  for (const key of keysWithPrefix(SERIAL_KEY_PREFIX, area)) area.removeItem(key);
  scheduleMirror();
  emitChange();
}

export function getCommissions(): Commission[] {
  return readList<Commission>(COMMISSIONS_KEY);
}

/** Stores a commission as given; its date is the local date the screen passes. */
export function addCommission(input: CommissionInput, now: Date = new Date()): Commission {
  return prepend<Commission>(COMMISSIONS_KEY, {
    ...input,
    id: newId(),
    created_at: now.toISOString(),
  });
}

export function deleteCommission(id: string): void {
  removeById(COMMISSIONS_KEY, id);
}

export function getExpenses(): Expense[] {
  return readList<Expense>(EXPENSES_KEY);
}

/** Stores an expense as given; its date is the local date the screen passes. */
export function addExpense(input: ExpenseInput, now: Date = new Date()): Expense {
  return prepend<Expense>(EXPENSES_KEY, {
    ...input,
    id: newId(),
    created_at: now.toISOString(),
  });
}

export function deleteExpense(id: string): void {
  removeById(EXPENSES_KEY, id);
}
