import { describe, expect, it } from "vitest";
import { createSignInThrottle, delayAfterFailures } from "./signInThrottle";

describe("the wait after wrong passwords", () => {
  it.each([
    [0, 0],
    [4, 0],
    [5, 1_000],
    [6, 2_000],
    [9, 16_000],
    [10, 30_000],
    [40, 30_000],
  ])("after %i failures in a row: %i ms", (failures, delay) => {
    expect(delayAfterFailures(failures)).toBe(delay);
  });

  it("starts again from nothing after a success", () => {
    const throttle = createSignInThrottle();
    for (let i = 0; i < 4; i++) expect(throttle.failed(1_000)).toBe(0);
    expect(throttle.failed(1_000)).toBe(2_000);
    expect(throttle.failed(5_000)).toBe(7_000);
    expect(throttle.waitUntil).toBe(7_000);
    throttle.succeeded();
    expect(throttle.waitUntil).toBe(0);
    for (let i = 0; i < 4; i++) expect(throttle.failed(9_000)).toBe(0);
  });
});
