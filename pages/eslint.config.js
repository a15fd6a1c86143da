import js from "@eslint/js";
import tseslint from "typescript-eslint";
import globals from "globals";

export default tseslint.config(
  { ignores: ["dist", "node_modules", "test-results"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    rules: {
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_" }],
    },
  },
  {
    // Imports point one way: the store and the report model never reach into screens.
    files: ["src/store/**", "src/reports/**"],
    rules: {
      "no-restricted-imports": [
        "error",
        {
          patterns: [
            {
              group: ["**/shell/**", "**/counter/**", "**/admin/**", "preact", "preact/*"],
              message: "The store and the report model must not import screens or components.",
            },
          ],
        },
      ],
    },
  },
  {
    // Only the bridge client touches the host's global bridge object.
    files: ["src/**"],
    ignores: ["src/store/bridge.ts", "src/env.d.ts", "src/**/*.test.ts", "src/**/*.test.tsx"],
    rules: {
      "no-restricted-syntax": [
        "error",
        {
          selector: "Identifier[name='__DUZOV_HOST__']",
          message: "Reach the host only through src/store/bridge.ts.",
        },
      ],
    },
  },
);
