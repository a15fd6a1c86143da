// What the Prices tab accepts: a price is a number of zero or more (an emptied field
// is 0); a negative price would issue tickets with negative totals.

export type PriceReading = { ok: true; value: number } | { ok: false; message: string };

export const NOT_A_NUMBER = "Enter the price as a number, for example 100 or 49.50.";
export const NEGATIVE = "A price cannot be negative: enter 0 or more.";

/**
 * Reads a price field's text. badInput is the field's own verdict on text that it
 * cannot hold as a number (its value is then empty).
 */
export function readPrice(text: string, badInput = false): PriceReading {
  if (badInput) return { ok: false, message: NOT_A_NUMBER };
  const trimmed = text.trim();
  if (trimmed === "") return { ok: true, value: 0 };
  const value = Number(trimmed);
  if (!Number.isFinite(value)) return { ok: false, message: NOT_A_NUMBER };
  if (value < 0) return { ok: false, message: NEGATIVE };
  // "-0" is zero.
  return { ok: true, value: value === 0 ? 0 : value };
}

/** The currency code as stored: the typed text in upper case. */
export function currencyCode(text: string): string {
  return text.toUpperCase();
}
