import { defineConfig } from "vitest/config";
import preact from "@preact/preset-vite";
import { buildSettingsDefine } from "./build-settings";

export default defineConfig({
  plugins: [preact()],
  define: buildSettingsDefine(process.env),
  test: {
    include: ["src/**/*.test.ts", "src/**/*.test.tsx", "scripts/**/*.test.ts"],
    environment: "node",
    benchmark: { include: ["bench/**/*.bench.ts"] },
  },
});
