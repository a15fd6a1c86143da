// Counting one party in the venue's counting mode: which categories there are,
// the persons, the total and the breakdown lines. Computed afresh on every change.

import {
  countingCategories,
  type CategoryKey,
  type CountingCategory,
} from "../store/countingModes";
import type { Settings } from "../store/types";

export type PartyKey = CategoryKey;
export type PartyCounts = Record<PartyKey, number>;

export const emptyParty: PartyCounts = { member: 0, adult: 0, child: 0, male: 0, female: 0 };

/** A category of the mode in force, with its price and the colour of its card. */
export interface PartyCategory extends CountingCategory {
  price: number;
  color: string;
}

export const CHILD_COLOR = "#3B82F6";
export const FEMALE_COLOR = "#8B5CF6";

/** Card colours that are not the venue's primary colour. */
const CARD_COLORS: Partial<Record<CategoryKey, string>> = {
  child: CHILD_COLOR,
  female: FEMALE_COLOR,
};

export function partyCategories(settings: Settings): PartyCategory[] {
  return countingCategories(settings).map((c) => ({
    ...c,
    price: settings[c.priceField],
    color: CARD_COLORS[c.key] ?? settings.primary_color,
  }));
}

export function partyPersons(counts: PartyCounts, categories: PartyCategory[]): number {
  return categories.reduce((sum, c) => sum + counts[c.key], 0);
}

export function partyTotal(counts: PartyCounts, categories: PartyCategory[]): number {
  return categories.reduce((sum, c) => sum + counts[c.key] * c.price, 0);
}

export interface BreakdownLine {
  key: PartyKey;
  label: string;
  amount: number;
}

/** One line per category with people in it, in card order: "2 × Adults". */
export function breakdownLines(counts: PartyCounts, categories: PartyCategory[]): BreakdownLine[] {
  return categories
    .filter((c) => counts[c.key] > 0)
    .map((c) => {
      const n = counts[c.key];
      return {
        key: c.key,
        label: `${n} × ${n === 1 ? c.singular : c.plural}`,
        amount: n * c.price,
      };
    });
}

export function totalLine(persons: number): string {
  return `Total — ${persons} ${persons === 1 ? "person" : "persons"}`;
}

/**
 * A count typed into a card: the base-10 integer of the leading digits, so "12.9"
 * is 12; empty, unreadable or negative text is 0.
 */
export function parseDirectEntry(text: string): number {
  const n = Number.parseInt(text, 10);
  return Number.isFinite(n) && n > 0 ? n : 0;
}
