// The ticket panel without a pointer: which key does what, and how typed digits make a count.

import type { PaymentMethod } from "../store/types";

export type CounterKeyAction =
  | { kind: "digit"; digit: number }
  | { kind: "erase" }
  | { kind: "step"; by: 1 | -1 }
  | { kind: "pay"; method: PaymentMethod }
  | { kind: "confirm" }
  | { kind: "clear" }
  | { kind: "reprint" };

export interface KeyPress {
  key: string;
  code?: string;
  ctrlKey?: boolean;
  altKey?: boolean;
  metaKey?: boolean;
}

/** What a key press asks of the ticket panel; null for keys it leaves alone (and for shortcuts with Ctrl, Alt or Meta). */
export function counterKeyAction(press: KeyPress): CounterKeyAction | null {
  if (press.ctrlKey || press.altKey || press.metaKey) return null;
  const { key, code } = press;
  if (/^[0-9]$/.test(key)) return { kind: "digit", digit: Number(key) };
  if (key === "+" || code === "NumpadAdd") return { kind: "step", by: 1 };
  if (key === "-" || code === "NumpadSubtract") return { kind: "step", by: -1 };
  switch (key.toLowerCase()) {
    case "c":
      return { kind: "pay", method: "cash" };
    case "u":
      return { kind: "pay", method: "upi" };
    case "r":
      return { kind: "reprint" };
    case "enter":
      return { kind: "confirm" };
    case "escape":
      return { kind: "clear" };
    case "backspace":
      return { kind: "erase" };
    default:
      return null;
  }
}

/** Digits a count can be typed with; a further digit starts the count again. */
export const TYPED_DIGITS = 4;

/**
 * The count after a digit: the digit alone when a new count is begun, else the count
 * with the digit written after it ("1" then "2" is 12).
 */
export function typedCount(count: number, digit: number, continuing: boolean): number {
  if (!continuing || String(count).length >= TYPED_DIGITS) return digit;
  return count * 10 + digit;
}

/** The count with its last digit taken away. */
export function erasedCount(count: number): number {
  return Math.floor(count / 10);
}

const NOT_TYPED_INTO = new Set([
  "button",
  "checkbox",
  "radio",
  "range",
  "color",
  "file",
  "submit",
  "reset",
  "image",
]);

/** True for a field that takes typed text: there, every key is the field's. */
export function isTextEntry(element: Element | null): boolean {
  if (!element) return false;
  if (element instanceof HTMLInputElement) return !NOT_TYPED_INTO.has(element.type);
  if (element instanceof HTMLTextAreaElement || element instanceof HTMLSelectElement) return true;
  return element instanceof HTMLElement && element.isContentEditable;
}
