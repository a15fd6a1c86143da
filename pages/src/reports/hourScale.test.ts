import { describe, expect, it } from "vitest";
import { scaleTop } from "./hourScale";

describe("scaleTop", () => {
  it.each([
    [0, 4],
    [1, 4],
    [4, 4],
    [5, 8],
    [9, 20],
    [142, 200],
    [1000, 2000],
  ])("the scale over a busiest hour of %i persons ends at %i", (most, top) => {
    expect(scaleTop(most)).toBe(top);
    // Four whole steps, and the tallest bar inside them.
    expect(Number.isInteger(top / 4)).toBe(true);
    expect(top).toBeGreaterThanOrEqual(most);
  });
});
