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
    // Two files at a time, each with its own Chromium: much of a flow is the page's own waits
    // (print, autosave), so a second file fills them; more than two crowd a two-core machine.
    fileParallelism: true,
    maxWorkers: 2,
  },
});
