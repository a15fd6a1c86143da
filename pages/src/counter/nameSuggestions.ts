// Names offered while a commission is typed: one per recipient, taken from the newest
// of their earlier commissions, and the ones that match what the field holds.

import type { Commission } from "../store/types";
import { amountText, phoneDigits, type CommissionFields } from "./entryFields";

export interface NameSuggestion {
  name: string;
  phone: string;
  amount: number;
  notes: string | null;
}

/** How many suggestions an empty field offers. */
export const BLANK_FIELD_SUGGESTIONS = 8;

/**
 * One suggestion per name compared without regard to letter case, from the first
 * commission of that name in the list; lists are newest first, so the newest wins.
 */
export function buildSuggestions(commissions: readonly Commission[]): NameSuggestion[] {
  const byName = new Map<string, NameSuggestion>();
  for (const c of commissions) {
    const key = c.person_name.toLowerCase();
    if (byName.has(key)) continue;
    byName.set(key, { name: c.person_name, phone: c.phone, amount: c.amount, notes: c.notes });
  }
  return [...byName.values()];
}

/**
 * The suggestions whose name holds the typed text (letter case aside, spaces kept),
 * in order and all of them; for a blank field, the first eight.
 */
export function matchSuggestions(
  suggestions: readonly NameSuggestion[],
  typed: string,
): NameSuggestion[] {
  if (typed.trim() === "") return suggestions.slice(0, BLANK_FIELD_SUGGESTIONS);
  const wanted = typed.toLowerCase();
  return suggestions.filter((s) => s.name.toLowerCase().includes(wanted));
}

/** The highlight after Up (-1) or Down (+1): one step, stopping at the ends. */
export function moveHighlight(index: number, step: -1 | 1, count: number): number {
  if (count === 0) return 0;
  return Math.min(count - 1, Math.max(0, index + step));
}

/** The form's fields once a suggestion is taken. */
/** The fields a suggestion fills; whether it is paid from the drawer stays as the operator set it. */
export function fieldsOf(suggestion: NameSuggestion): Omit<CommissionFields, "fromDrawer"> {
  return {
    name: suggestion.name,
    phone: phoneDigits(suggestion.phone),
    amount: amountText(suggestion.amount),
    notes: suggestion.notes ?? "",
  };
}
