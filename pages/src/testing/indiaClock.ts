// Runs the report tests in India Standard Time, the counter's own zone, whatever zone the
// machine is in, so dates print and periods cut at India's midnight.

import { afterAll, afterEach, beforeEach, vi } from "vitest";

const INDIA = "Asia/Kolkata";

// Switched on load as well, so the modules a test file imports after this one already run in
// India time; import it first.
const zoneBefore = process.env.TZ;
process.env.TZ = INDIA;

/**
 * Puts the calling test file in India time until it ends and, given `now`, stops Date at that
 * instant for every test. Date runs real again after each test. Call it at the file's top level,
 * before anything makes a date.
 */
export function useIndiaClock(now?: Date): void {
  process.env.TZ = INDIA;
  if (now !== undefined) {
    beforeEach(() => {
      vi.useFakeTimers({ toFake: ["Date"] });
      vi.setSystemTime(now);
    });
  }
  afterEach(() => vi.useRealTimers());
  afterAll(() => {
    if (zoneBefore === undefined) delete process.env.TZ;
    else process.env.TZ = zoneBefore;
  });
}
