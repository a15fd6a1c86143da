import { defineConfig } from "vitest/config";
import { buildSettingsDefine } from "./buildSettings";

// Real-browser tests: Debian's Chromium driven by playwright-core against the built pages.
// The build settings are defined here too, so the tests read the pages' records with
// the store's own code.
export default defineConfig({
  define: buildSettingsDefine(process.env),
  test: {
    include: ["e2e/browser/**/*.test.ts"],
    globalSetup: ["e2e/browser/globalSetup.ts"],
    environment: "node",
    testTimeout: 60_000,
    hookTimeout: 120_000,
    fileParallelism: false,
  },
});
