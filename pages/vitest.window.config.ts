import { defineConfig } from "vitest/config";

// Tests of the real desktop window: the built executable driven through WebKitWebDriver under Xvfb.
// With DUZOV_WINDOW_BENCH set it runs the window's measurements instead: "1" all of them, else
// the one named (e.g. "records" for e2e/window/records.measure.ts, scripts/bench.d/records.sh).
const bench = process.env.DUZOV_WINDOW_BENCH;

export default defineConfig({
  test: {
    include: bench
      ? [bench === "1" ? "e2e/window/**/*.measure.ts" : `e2e/window/${bench}.measure.ts`]
      : ["e2e/window/**/*.test.ts"],
    environment: "node",
    testTimeout: 120_000,
    hookTimeout: 120_000,
    fileParallelism: false,
  },
});
