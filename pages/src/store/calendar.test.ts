import { afterEach, describe, expect, it } from "vitest";
import { localDateString } from "./calendar";

describe("the local calendar date", () => {
  const originalTz = process.env.TZ;
  afterEach(() => {
    process.env.TZ = originalTz;
  });

  it.each([
    ["Asia/Kolkata", "2025-03-13T20:30:00.000Z", "2025-03-14"],
    ["Asia/Kolkata", "2025-03-14T18:29:59.999Z", "2025-03-14"],
    ["Asia/Kolkata", "2025-03-14T18:30:00.000Z", "2025-03-15"],
    ["America/New_York", "2025-03-15T02:00:00.000Z", "2025-03-14"],
  ])("in %s at %s is %s", (tz, instant, expected) => {
    process.env.TZ = tz;
    expect(localDateString(new Date(instant))).toBe(expected);
  });
});
