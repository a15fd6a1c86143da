import { describe, expect, it } from "vitest";
import { windowRange } from "./windowRange";

describe("the lines a windowed table draws", () => {
  it.each([
    // scrollTop, lines, start, end
    [0, 100_000, 0, 19],
    [44 * 500, 100_000, 492, 519],
    [44 * 99_999, 100_000, 99_991, 100_000],
    [10_000_000, 10, 1, 10],
    [0, 3, 0, 3],
  ])("scrolled to %i of %i lines draws %i..%i", (scrollTop, lines, start, end) => {
    const range = windowRange({
      scrollTop,
      viewportHeight: 440,
      lineHeight: 44,
      lines,
      overscan: 8,
    });
    expect([range.start, range.end]).toEqual([start, end]);
    // The space kept for the lines not drawn makes up the whole height.
    expect(range.before + (range.end - range.start) * 44 + range.after).toBe(lines * 44);
  });

  it("draws nothing for an empty table", () => {
    expect(windowRange({ scrollTop: 0, viewportHeight: 400, lineHeight: 44, lines: 0 })).toEqual({
      start: 0,
      end: 0,
      before: 0,
      after: 0,
    });
  });
});
