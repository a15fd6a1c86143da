// Counting one party in the venue's counting mode: which categories there are,
// the persons, the total and the breakdown lines. Computed afresh on every change.

import type { MemberMode, Settings } from "../store/types";

export type PartyKey = "member" | "adult" | "child" | "male" | "female";
export type PartyCounts = Record<PartyKey, number>;

export const emptyParty: PartyCounts = { member: 0, adult: 0, child: 0, male: 0, female: 0 };

export interface PartyCategory {
  key: PartyKey;
  /** Card label: "Adults". */
  label: string;
  emoji: string;
  price: number;
  color: string;
  /** Breakdown word for one and for several: "Adult", "Adults". */
  one: string;
  many: string;
}

export const CHILD_COLOR = "#3B82F6";
export const FEMALE_COLOR = "#8B5CF6";

/** The mode in force; anything unknown counts as "members". */
export function counterMode(settings: Pick<Settings, "member_mode">): MemberMode {
  const mode = settings.member_mode;
  return mode === "adult_child" || mode === "male_female_child" ? mode : "members";
}

export function partyCategories(settings: Settings): PartyCategory[] {
  const primary = settings.primary_color;
  const child: PartyCategory = {
    key: "child",
    label: "Children",
    emoji: "👶",
    price: settings.child_price,
    color: CHILD_COLOR,
    one: "Child",
    many: "Children",
  };
  switch (counterMode(settings)) {
    case "adult_child":
      return [
        {
          key: "adult",
          label: "Adults",
          emoji: "👤",
          price: settings.adult_price,
          color: primary,
          one: "Adult",
          many: "Adults",
        },
        child,
      ];
    case "male_female_child":
      return [
        {
          key: "male",
          label: "Male",
          emoji: "👨",
          price: settings.male_price,
          color: primary,
          one: "Male",
          many: "Males",
        },
        {
          key: "female",
          label: "Female",
          emoji: "👩",
          price: settings.female_price,
          color: FEMALE_COLOR,
          one: "Female",
          many: "Females",
        },
        child,
      ];
    default:
      return [
        {
          key: "member",
          label: "Members",
          emoji: "\u{1F39F}\u{FE0F}",
          price: settings.member_price,
          color: primary,
          one: "Member",
          many: "Members",
        },
      ];
  }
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
      return { key: c.key, label: `${n} × ${n === 1 ? c.one : c.many}`, amount: n * c.price };
    });
}

export function totalLine(persons: number): string {
  return `Total — ${persons} ${persons === 1 ? "person" : "persons"}`;
}

export function formatMoney(symbol: string, amount: number): string {
  return `${symbol}${amount.toFixed(2)}`;
}

/**
 * A count typed into a card: the base-10 integer of the leading digits, so "12.9"
 * is 12; empty, unreadable or negative text is 0.
 */
export function parseDirectEntry(text: string): number {
  const n = Number.parseInt(text, 10);
  return Number.isFinite(n) && n > 0 ? n : 0;
}
