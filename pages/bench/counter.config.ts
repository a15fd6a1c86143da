import { defineConfig } from "vitest/config";
import browser from "../vitest.browser.config";

// The counter's Print figures run as a vitest file, so they share the browser tests'
// page server, Chromium and print watch.
export default defineConfig({
  ...browser,
  test: {
    ...browser.test,
    include: ["bench/counter.measure.ts"],
    testTimeout: 600_000,
  },
});
