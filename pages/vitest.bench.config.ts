import { defineConfig } from "vitest/config";
import browser from "./vitest.browser.config";
import unit, { unitTests } from "./vitest.unit.config";

// The benchmarks run as vitest files, so they see the build settings and the TypeScript
// sources exactly as the pages do; scripts/bench.d runs one project each (--project).
export default defineConfig({
  test: {
    projects: [
      {
        ...unit,
        test: {
          ...unit.test,
          name: "store",
          setupFiles: [...unitTests.setupFiles, "bench/buildSettingsGlobal.ts"],
          include: ["bench/store.figures.ts"],
          testTimeout: 600_000,
        },
      },
      {
        // --expose-gc lets the report figures start each build from a collected heap.
        ...unit,
        test: {
          ...unit.test,
          name: "reports",
          setupFiles: [...unitTests.setupFiles, "bench/buildSettingsGlobal.ts"],
          include: ["bench/reports.measure.ts"],
          pool: "forks",
          execArgv: ["--expose-gc"],
          testTimeout: 900_000,
        },
      },
      {
        // The counter's Print figures share the browser tests' page server, Chromium and
        // print watch.
        ...browser,
        test: {
          ...browser.test,
          name: "counter",
          include: ["bench/counter.measure.ts"],
          testTimeout: 600_000,
        },
      },
    ],
  },
});
