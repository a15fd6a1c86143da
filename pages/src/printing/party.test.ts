import { describe, expect, it } from "vitest";
import { defaultSettings } from "../store";
import type { MemberMode } from "../store/types";
import {
  breakdownLines,
  emptyParty,
  parseDirectEntry,
  partyCategories,
  partyPersons,
  partyTotal,
  totalLine,
  type PartyCounts,
} from "./party";

function party(mode: MemberMode | undefined, counts: Partial<PartyCounts>) {
  const settings = { ...defaultSettings, member_mode: mode as MemberMode, female_price: 120 };
  const categories = partyCategories(settings);
  const all = { ...emptyParty, ...counts };
  return {
    cards: categories.map((c) => `${c.icon} ${c.title} ${c.price} ${c.color}`),
    persons: partyPersons(all, categories),
    total: partyTotal(all, categories),
    lines: breakdownLines(all, categories).map((l) => `${l.label} = ${l.amount}`),
  };
}

describe("party totals and breakdown", () => {
  it.each([
    {
      name: "one member",
      mode: "members",
      counts: { member: 1, adult: 5 },
      cards: ["🎟️ Members 100 #8B5E3C"],
      persons: 1,
      total: 100,
      lines: ["1 × Member = 100"],
    },
    {
      name: "an absent mode counts as members",
      mode: undefined,
      counts: { member: 3 },
      cards: ["🎟️ Members 100 #8B5E3C"],
      persons: 3,
      total: 300,
      lines: ["3 × Members = 300"],
    },
    {
      name: "two adults, no children",
      mode: "adult_child",
      counts: { adult: 2, member: 9 },
      cards: ["👤 Adults 100 #8B5E3C", "👶 Children 50 #3B82F6"],
      persons: 2,
      total: 200,
      lines: ["2 × Adults = 200"],
    },
    {
      name: "one adult, one child",
      mode: "adult_child",
      counts: { adult: 1, child: 1 },
      cards: ["👤 Adults 100 #8B5E3C", "👶 Children 50 #3B82F6"],
      persons: 2,
      total: 150,
      lines: ["1 × Adult = 100", "1 × Child = 50"],
    },
    {
      name: "no males, two females, one child",
      mode: "male_female_child",
      counts: { female: 2, child: 1 },
      cards: ["👨 Male 100 #8B5E3C", "👩 Female 120 #8B5CF6", "👶 Children 50 #3B82F6"],
      persons: 3,
      total: 290,
      lines: ["2 × Females = 240", "1 × Child = 50"],
    },
    {
      name: "one of each, plural words for two",
      mode: "male_female_child",
      counts: { male: 2, female: 1, child: 2 },
      cards: ["👨 Male 100 #8B5E3C", "👩 Female 120 #8B5CF6", "👶 Children 50 #3B82F6"],
      persons: 5,
      total: 420,
      lines: ["2 × Males = 200", "1 × Female = 120", "2 × Children = 100"],
    },
  ] as const)("$name", ({ mode, counts, cards, persons, total, lines }) => {
    expect(party(mode, counts)).toEqual({ cards, persons, total, lines });
  });

  it.each([
    [0, "Total — 0 persons"],
    [1, "Total — 1 person"],
    [2, "Total — 2 persons"],
  ])("total line for %i", (n, text) => {
    expect(totalLine(n)).toBe(text);
  });
});

describe("parseDirectEntry", () => {
  it.each([
    ["12.9", 12],
    ["7", 7],
    ["007", 7],
    ["-3", 0],
    ["", 0],
    ["abc", 0],
    ["4abc", 4],
    ["0", 0],
    ["123456789", 123456789],
  ])("%j gives %i", (text, count) => {
    expect(parseDirectEntry(text)).toBe(count);
  });
});
