// The venue's counting modes: which categories of person a party is counted in, and
// the words, fields and icon of each. The counter, the ticket, the day summary, the
// reports and the Prices tab all read this one table.

import type { MemberMode, Settings } from "./types";

export type CategoryKey = "member" | "adult" | "child" | "male" | "female";
export type PriceField = `${CategoryKey}_price`;
export type CountField = `${CategoryKey}_count`;
/** The sales summary's total of a category. */
export type SummaryField =
  "total_members" | "total_adults" | "total_children" | "total_males" | "total_females";

export interface CountingCategory {
  key: CategoryKey;
  /** One person: "Adult"; the price label and "1 × Adult". */
  singular: string;
  /** Several: "Adults"; "2 × Adults" and the reports' "Total Adults". */
  plural: string;
  /** The heading of a count: counter card, ticket box, summary tile, workbook column ("Male"). */
  title: string;
  priceField: PriceField;
  countField: CountField;
  summaryField: SummaryField;
  icon: string;
}

export interface CountingMode {
  mode: MemberMode;
  /** The mode's name where it is chosen: "Adult + Child". */
  label: string;
  description: string;
  /** In counting order, as the cards stand. */
  categories: readonly CountingCategory[];
  /** The sales PDF's count column: its title, and the text between the counts of a cell. */
  countColumn: { title: string; joiner: string };
}

const MEMBER: CountingCategory = {
  key: "member",
  singular: "Member",
  plural: "Members",
  title: "Members",
  priceField: "member_price",
  countField: "member_count",
  summaryField: "total_members",
  icon: "\u{1F39F}\u{FE0F}",
};

const ADULT: CountingCategory = {
  key: "adult",
  singular: "Adult",
  plural: "Adults",
  title: "Adults",
  priceField: "adult_price",
  countField: "adult_count",
  summaryField: "total_adults",
  icon: "👤",
};

const CHILD: CountingCategory = {
  key: "child",
  singular: "Child",
  plural: "Children",
  title: "Children",
  priceField: "child_price",
  countField: "child_count",
  summaryField: "total_children",
  icon: "👶",
};

const MALE: CountingCategory = {
  key: "male",
  singular: "Male",
  plural: "Males",
  title: "Male",
  priceField: "male_price",
  countField: "male_count",
  summaryField: "total_males",
  icon: "👨",
};

const FEMALE: CountingCategory = {
  key: "female",
  singular: "Female",
  plural: "Females",
  title: "Female",
  priceField: "female_price",
  countField: "female_count",
  summaryField: "total_females",
  icon: "👩",
};

/** Every mode, in the order the Prices tab offers them. */
export const COUNTING_MODES: readonly CountingMode[] = Object.freeze([
  {
    mode: "members",
    label: "Members only",
    description: "Single counter — total members",
    categories: [MEMBER],
    countColumn: { title: "Members", joiner: "" },
  },
  {
    mode: "adult_child",
    label: "Adult + Child",
    description: "Two counters with separate prices",
    categories: [ADULT, CHILD],
    countColumn: { title: "Adults/Children", joiner: "+" },
  },
  {
    mode: "male_female_child",
    label: "Male + Female + Child",
    description: "Three counters with separate prices",
    categories: [MALE, FEMALE, CHILD],
    countColumn: { title: "M/F/Child", joiner: "/" },
  },
]);

/** The mode's entry; anything that is not a known mode counts as "members". */
export function countingMode(mode: string | null | undefined): CountingMode {
  return COUNTING_MODES.find((m) => m.mode === mode) ?? COUNTING_MODES[0]!;
}

/** The mode in force; a record without one, or with an unknown one, counts as "members". */
export function counterMode(settings: Pick<Settings, "member_mode">): MemberMode {
  return countingMode(settings.member_mode).mode;
}

/** The categories of the mode in force, in counting order. */
export function countingCategories(
  settings: Pick<Settings, "member_mode">,
): readonly CountingCategory[] {
  return countingMode(settings.member_mode).categories;
}

/** True when the party is counted in more than one category (a total of persons is worth showing). */
export function hasSeveralCategories(mode: MemberMode): boolean {
  return countingMode(mode).categories.length > 1;
}
