import { defineConfig } from "vitest/config";

// Tests of the real desktop window: the built executable driven through WebKitWebDriver under Xvfb.
export default defineConfig({
  test: {
    include: ["e2e/window/**/*.test.ts"],
    environment: "node",
    testTimeout: 120_000,
    hookTimeout: 120_000,
    fileParallelism: false,
  },
});
