import { defineConfig } from "vitest/config";

// Tests of the real desktop window: the built executable driven through WebKitWebDriver under Xvfb.
// With DUZOV_WINDOW_BENCH set it runs the window's measurements instead (scripts/bench.d/window.sh).
export default defineConfig({
  test: {
    include: process.env.DUZOV_WINDOW_BENCH
      ? ["e2e/window/**/*.measure.ts"]
      : ["e2e/window/**/*.test.ts"],
    environment: "node",
    testTimeout: 120_000,
    hookTimeout: 120_000,
    fileParallelism: false,
  },
});
