// The local calendar day as the daily serial, the records and report file names write it.

import type { DayRange } from "./rows";

/** The local calendar date as YYYY-MM-DD. */
export function localDateString(date: Date = new Date()): string {
  const month = String(date.getMonth() + 1).padStart(2, "0");
  const day = String(date.getDate()).padStart(2, "0");
  return `${date.getFullYear()}-${month}-${day}`;
}

/** The rows of the local day of `now` and of no other day: the counter's "today". */
export function todayRange(now: Date = new Date()): Required<DayRange> {
  const day = localDateString(now);
  return { fromDay: day, toDay: day };
}

const DAY = /^\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])$/;

/** True for a YYYY-MM-DD text, the form of a row's day. */
export function isDayText(value: unknown): value is string {
  return typeof value === "string" && DAY.test(value);
}

/** The local day of an ISO-8601 moment; "" when the text is not one. */
export function localDayOfMoment(value: unknown): string {
  if (typeof value !== "string" || value === "") return "";
  const moment = new Date(value);
  return Number.isNaN(moment.getTime()) ? "" : localDateString(moment);
}
