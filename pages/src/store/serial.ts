// The daily ticket serial: YYYYMMDD-ZUVO-NNN, counted per local calendar day.

import { localDateString } from "./calendar";
import { SERIAL_KEY_PREFIX } from "./records";
import { readValue, writeValue } from "./values";

/** Takes the next number of the local day; the number is used up even if no ticket follows. */
export function nextTicketNumber(now: Date = new Date()): string {
  const day = localDateString(now).replaceAll("-", "");
  const key = SERIAL_KEY_PREFIX + day;
  const taken = Number.parseInt(readValue(key) ?? "0", 10);
  const next = (Number.isFinite(taken) && taken > 0 ? taken : 0) + 1;
  writeValue(key, String(next));
  return `${day}-ZUVO-${String(next).padStart(3, "0")}`;
}
