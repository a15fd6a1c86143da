import { defineConfig } from "vite";
import preact from "@preact/preset-vite";
import { buildSettingsDefine } from "./build-settings";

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
});
