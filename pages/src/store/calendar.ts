// The local calendar day as the daily serial, the records and report file names write it.

/** The local calendar date as YYYY-MM-DD. */
export function localDateString(date: Date = new Date()): string {
  const month = String(date.getMonth() + 1).padStart(2, "0");
  const day = String(date.getDate()).padStart(2, "0");
  return `${date.getFullYear()}-${month}-${day}`;
}
