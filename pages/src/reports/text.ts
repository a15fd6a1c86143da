// How reports write dates, money, payments and text for the PDF's standard font.

import type { Transaction } from "../store/types";

const pad2 = (n: number) => String(n).padStart(2, "0");

/** The local date and time of an instant as DD/MM/YYYY  HH:MM (two spaces). */
export function formatDateTime(iso: string): string {
  const at = new Date(iso);
  if (Number.isNaN(at.getTime())) return iso;
  const date = `${pad2(at.getDate())}/${pad2(at.getMonth() + 1)}/${at.getFullYear()}`;
  return `${date}  ${pad2(at.getHours())}:${pad2(at.getMinutes())}`;
}

/** Money as text: the symbol, then the amount with two decimals and no grouping. */
export function formatMoney(amount: number, symbol: string): string {
  const fixed = amount.toFixed(2);
  // A sum that cancels out to a tiny negative float is zero, not "-0.00".
  return symbol + (fixed === "-0.00" ? "0.00" : fixed);
}

/** "+₹10.00" over, "-₹10.00" short, "₹0.00" even: the sign is what a count is read for. */
export function formatSignedMoney(amount: number, symbol: string): string {
  const text = formatMoney(Math.abs(amount), symbol);
  if (text === formatMoney(0, symbol)) return text;
  return (amount < 0 ? "-" : "+") + text;
}

/** An amount rounded to two decimals, the same figure formatMoney shows. */
export function roundMoney(amount: number): number {
  return Number(amount.toFixed(2)) || 0;
}

/** The "Generated: " line: the current local date and time in the platform's format. */
export function generatedText(now: Date = new Date()): string {
  return "Generated: " + now.toLocaleString();
}

/**
 * The "Generated: " line as the PDFs print it. Newer locale data puts narrow or thin
 * spaces before "AM"/"PM", which the PDF's standard font cannot show; they become
 * plain spaces. Workbooks keep the platform's text as it is.
 */
export function generatedLine(now: Date = new Date()): string {
  return generatedText(now).replace(/[\u2000-\u200A\u202F\u205F]/g, " ");
}

const SIGNS: readonly [RegExp, string][] = [
  [/\u20B9/g, "Rs."],
  [/\u20AC/g, "EUR"],
  [/\u00A3/g, "GBP"],
  [/\u00A5/g, "JPY"],
  [/\u20A9/g, "KRW"],
  [/[\u2192\u21B3]/g, ">"],
  [/[\u2013\u2014]/g, "-"],
];

/**
 * Text the PDF's standard font can show: currency signs spelled out, arrows as
 * ">", dashes as "-", and every other UTF-16 unit beyond Latin-1 as "?" (an emoji is two units).
 */
export function pdfSafeText(text: string): string {
  let safe = text;
  for (const [sign, spelled] of SIGNS) safe = safe.replace(sign, spelled);
  return safe.replace(/[\u0100-\uFFFF]/g, "?");
}

/** "1 ticket", "2 tickets": the singular only for exactly one. */
export function counted(count: number, singular: string, plural: string): string {
  return `${count} ${count === 1 ? singular : plural}`;
}

/** The payment method as the reports print it: upper case, CASH when missing. */
export function paymentText(transaction: Transaction): string {
  return (transaction.payment_method ?? "cash").toUpperCase();
}
