/// <reference types="vitest/config" />
import { defineConfig } from "vite";
import preact from "@preact/preset-vite";
import { buildSettingsDefine } from "./buildSettings";
import { unitTests } from "./vitest.unit.config";

export default defineConfig({
  plugins: [preact()],
  define: buildSettingsDefine(process.env),
  build: {
    outDir: "dist",
    emptyOutDir: true,
    sourcemap: false,
    // The host embeds every file; inline assets would need a looser security policy.
    assetsInlineLimit: 0,
  },
  // Vitest without --config falls back to this file: it gets the unit suite, never the
  // browser or window suites, which need their own setup (and the window one is slow).
  test: unitTests,
});
