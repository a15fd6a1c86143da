// The daily ticket serial: YYYYMMDD-ZUVO-NNN, counted per local calendar day.

import { SERIAL_KEY_PREFIX } from "./records";
import { readValue, writeValue } from "./values";

function compactLocalDate(date: Date): string {
  const month = String(date.getMonth() + 1).padStart(2, "0");
  const day = String(date.getDate()).padStart(2, "0");
  return `${date.getFullYear()}${month}${day}`;
}

/** Takes the next number of the local day; the number is used up even if no ticket follows. */
export function nextTicketNumber(now: Date = new Date()): string {
  const day = compactLocalDate(now);
  const key = SERIAL_KEY_PREFIX + day;
  const taken = Number.parseInt(readValue(key) ?? "0", 10);
  const next = (Number.isFinite(taken) && taken > 0 ? taken : 0) + 1;
  writeValue(key, String(next));
  return `${day}-ZUVO-${String(next).padStart(3, "0")}`;
}
