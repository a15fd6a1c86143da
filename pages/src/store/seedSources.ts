// Where older versions kept the records: one value per key in the web view's local
// storage, and a snapshot of those keys in the seed-format database file (through
// the host) or in the browser database "morvane-persist". Read only, never changed.

import { platform } from "../platform";
import { localArea } from "./storage";

export const OLD_KEYS = {
  settings: "zq_ticket_settings",
  transactions: "zq_ticket_transactions",
  commissions: "zq_commissions",
  expenses: "zq_expenses",
  credentials: "zq_admin_auth",
  token: "zq_admin_token",
  device: "zq__device_mid",
} as const;
export const OLD_SERIAL_PREFIX = "zq_serial_";
export const OLD_MESSAGING_KEYS = {
  email: "zq_msg_email",
  sms: "zq_msg_sms",
  whatsapp: "zq_msg_whatsapp",
} as const;

const KNOWN_KEYS = new Set<string>([
  ...Object.values(OLD_KEYS),
  ...Object.values(OLD_MESSAGING_KEYS),
]);

export function isOldRecordKey(key: string): boolean {
  return KNOWN_KEYS.has(key) || /^zq_serial_\d{8}$/.test(key);
}

/** The old records of the local storage, by key; empty values count as absent. */
export function oldLocalValues(): Map<string, string> {
  const area = localArea();
  const values = new Map<string, string>();
  for (let i = 0; i < area.length; i++) {
    const key = area.key(i);
    if (key === null || !isOldRecordKey(key)) continue;
    const value = area.getItem(key);
    if (value) values.set(key, value);
  }
  return values;
}

function snapshotValues(text: string | null): Map<string, string> {
  const values = new Map<string, string>();
  if (text === null) return values;
  let snapshot: unknown;
  try {
    snapshot = JSON.parse(text);
  } catch {
    return values;
  }
  if (typeof snapshot !== "object" || snapshot === null || Array.isArray(snapshot)) return values;
  for (const [key, value] of Object.entries(snapshot)) {
    if (isOldRecordKey(key) && typeof value === "string" && value !== "") values.set(key, value);
  }
  return values;
}

/**
 * The old records of the seed-format database, by key. A file that cannot be read
 * as a snapshot holds nothing; a failing host call rejects, so the import waits
 * for a start at which the file can be read.
 */
export async function seedFileValues(): Promise<Map<string, string>> {
  return snapshotValues(await platform().seedSnapshot());
}
