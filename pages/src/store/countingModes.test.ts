import { describe, expect, it } from "vitest";
import { COUNTING_MODES, counterMode, countingMode } from "./countingModes";
import { defaultSettings } from "./settings";

describe("the counting modes", () => {
  it.each([
    ["members", "members"],
    ["adult_child", "adult_child"],
    ["male_female_child", "male_female_child"],
    [undefined, "members"],
    ["", "members"],
    ["adults", "members"],
  ])("a record with mode %j counts in %s", (stored, mode) => {
    expect(counterMode({ member_mode: stored as never })).toBe(mode);
    expect(countingMode(stored).mode).toBe(mode);
  });

  it("name each category's fields as the Settings and the tickets have them", () => {
    for (const { categories } of COUNTING_MODES) {
      for (const c of categories) {
        expect(typeof defaultSettings[c.priceField], c.priceField).toBe("number");
        expect(c.countField).toBe(`${c.key}_count`);
      }
      expect(new Set(categories.map((c) => c.key)).size).toBe(categories.length);
    }
  });
});
