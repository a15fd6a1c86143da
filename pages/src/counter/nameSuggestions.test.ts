import { describe, expect, it } from "vitest";
import { commission } from "../testing/reportFixtures";
import {
  buildSuggestions,
  fieldsOf,
  matchSuggestions,
  moveHighlight,
  type NameSuggestion,
} from "./nameSuggestions";

describe("suggestions from earlier commissions", () => {
  it("gives one per name, letter case aside, from the newest entry of that name", () => {
    // Newest first, as the store lists them.
    const suggestions = buildSuggestions([
      commission({ person_name: "Ravi", phone: "2222222222", amount: 150, notes: "gate" }),
      commission({ person_name: "Asha", phone: "3333333333", amount: 200 }),
      commission({ person_name: "ravi", phone: "1111111111", amount: 100 }),
      commission({ person_name: "RAVI", phone: "0000000000", amount: 50 }),
    ]);
    expect(suggestions).toEqual([
      { name: "Ravi", phone: "2222222222", amount: 150, notes: "gate" },
      { name: "Asha", phone: "3333333333", amount: 200, notes: null },
    ]);
  });
});

describe("matching what is typed", () => {
  const named = (...names: string[]): NameSuggestion[] =>
    names.map((name) => ({ name, phone: "", amount: 1, notes: null }));
  const twelve = named(..."ABCDEFGHIJKL".split("").map((letter) => `Person ${letter}`));

  it.each([
    ["an empty field offers the first 8", "", 8, "Person A"],
    ["white space counts as empty", "   ", 8, "Person A"],
    ["a letter matches every name holding it, without a limit", "p", 12, "Person A"],
    ["letter case aside", "PERSON L", 1, "Person L"],
    ["spaces are part of the text", "n l", 1, "Person L"],
    ["a leading space is kept", " person", 0, undefined],
    ["nothing matches", "xyz", 0, undefined],
  ])("%s", (_case, typed, count, first) => {
    const matches = matchSuggestions(twelve, typed);
    expect(matches).toHaveLength(count);
    expect(matches[0]?.name).toBe(first);
  });

  it("keeps the suggestions' order", () => {
    const list = named("Zara", "Anand", "Mahesh");
    expect(matchSuggestions(list, "a").map((s) => s.name)).toEqual(["Zara", "Anand", "Mahesh"]);
  });
});

describe("the highlight", () => {
  it.each([
    [0, 1, 3, 1],
    [2, 1, 3, 2],
    [0, -1, 3, 0],
    [2, -1, 3, 1],
    [0, 1, 0, 0],
  ] as const)("from %i by %i among %i is %i", (from, step, count, to) => {
    expect(moveHighlight(from, step, count)).toBe(to);
  });
});

describe("taking a suggestion", () => {
  it("fills the form with its phone, amount as a plain number and notes", () => {
    expect(fieldsOf({ name: "Ravi", phone: "98765 43210", amount: 150.5, notes: null })).toEqual({
      name: "Ravi",
      phone: "9876543210",
      amount: "150.5",
      notes: "",
    });
  });
});
