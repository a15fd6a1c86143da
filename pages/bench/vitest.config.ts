import { defineConfig } from "vitest/config";
import base from "../vitest.config";

// The store's figures run as a vitest file, so they see the build settings and
// the TypeScript sources exactly as the pages do.
export default defineConfig({
  ...base,
  test: {
    ...base.test,
    include: ["bench/**/*.figures.ts"],
    testTimeout: 600_000,
  },
});
