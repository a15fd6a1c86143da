import { defineConfig } from "vitest/config";
import preact from "@preact/preset-vite";
import { buildSettingsDefine } from "./buildSettings";

/**
 * The unit suite: the tests beside the code, and the build settings' own beside them. Each
 * test starts with no platform chosen, as a page does (src/testing/platformPerTest.ts).
 */
export const unitTests = {
  include: ["src/**/*.test.ts", "src/**/*.test.tsx", "buildSettings.test.ts"],
  environment: "node",
  setupFiles: ["src/testing/platformPerTest.ts"],
};

export default defineConfig({
  plugins: [preact()],
  define: buildSettingsDefine(process.env),
  test: unitTests,
});
