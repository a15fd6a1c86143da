import { defineConfig } from "vitest/config";
import base from "../vitest.config";

// The report figures run as a vitest file, so they see the TypeScript sources as
// the pages do; --expose-gc lets them start each build from a collected heap.
export default defineConfig({
  ...base,
  test: {
    ...base.test,
    include: ["bench/reports.measure.ts"],
    pool: "forks",
    execArgv: ["--expose-gc"],
    testTimeout: 900_000,
  },
});
