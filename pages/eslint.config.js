import js from "@eslint/js";
import tseslint from "typescript-eslint";
import globals from "globals";

// A no-restricted-imports setting: no import from the named folders (nor the extra patterns).
function forbid(folders, message, extra = []) {
  return [
    "error",
    { patterns: [{ group: [...folders.map((f) => `**/${f}/**`), ...extra], message }] },
  ];
}

export default tseslint.config(
  { ignores: ["dist", "node_modules", "test-results"] },
  js.configs.recommended,
  ...tseslint.configs.recommendedTypeChecked,
  {
    languageOptions: {
      globals: { ...globals.browser, ...globals.node },
      // The type-checked rules read every TypeScript file through tsconfig.json, which covers
      // src, e2e, bench, scripts and the configs beside it.
      parserOptions: { projectService: true, tsconfigRootDir: import.meta.dirname },
    },
    rules: {
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_" }],
    },
  },
  {
    // This file is plain JavaScript outside tsconfig.json; it gets the untyped rules only.
    files: ["**/*.js"],
    ...tseslint.configs.disableTypeChecked,
  },
  {
    // The tests' fakes stand in for async functions with async ones, so that a throw in them
    // rejects as the real function's would; they have nothing of their own to await.
    files: ["**/*.test.ts", "**/*.test.tsx", "src/testing/**"],
    rules: { "@typescript-eslint/require-await": "off" },
  },

  // Imports point one way: shell -> screens (counter, admin) -> shared (printing, frame) ->
  // report model and store. Each folder below gets one block, so none overrides another.
  {
    files: ["src/store/**", "src/reports/**"],
    rules: {
      "no-restricted-imports": forbid(
        ["shell", "counter", "admin", "printing", "frame"],
        "The store and the report model must not import screens or components.",
        ["preact", "preact/*", "preact-iso"],
      ),
    },
  },
  {
    files: ["src/counter/**"],
    rules: {
      "no-restricted-imports": forbid(
        ["admin", "shell"],
        "The counter must not import the admin console or the shell; share through src/printing or src/frame.",
      ),
    },
  },
  {
    files: ["src/admin/**"],
    rules: {
      "no-restricted-imports": forbid(
        ["counter", "shell"],
        "The admin console must not import the counter or the shell; share through src/printing or src/frame.",
      ),
    },
  },
  {
    files: ["src/printing/**", "src/frame/**"],
    rules: {
      "no-restricted-imports": forbid(
        ["counter", "admin", "shell"],
        "Shared code must not import a screen or the shell.",
      ),
    },
  },
  {
    files: ["src/shell/**"],
    // The router file declares the routes, so it alone reaches the screens.
    ignores: ["src/shell/AppShell.tsx"],
    rules: {
      "no-restricted-imports": forbid(
        ["counter", "admin"],
        "The shell reaches the screens only through the routes in AppShell.tsx.",
      ),
    },
  },
  {
    // The platform sits under the store and the screens: it may use the store's leaf modules
    // (rows, backups, encodings), never a screen, a component or the report model.
    files: ["src/platform/**"],
    rules: {
      "no-restricted-imports": forbid(
        ["shell", "counter", "admin", "printing", "frame", "reports"],
        "The platform must not import screens, components or the report model.",
        ["preact", "preact/*", "preact-iso"],
      ),
    },
  },
  {
    // A day's and a period's figures are worked out below the screens, from the store's
    // records and the report model's periods and deductions.
    files: ["src/figures/**"],
    rules: {
      "no-restricted-imports": forbid(
        ["shell", "counter", "admin", "printing", "frame", "platform"],
        "The figures must not import screens, components or the platform.",
        ["preact", "preact/*", "preact-iso"],
      ),
    },
  },
  {
    // Only the platform asks which one runs, and only its typed host commands call the host.
    files: ["src/**"],
    ignores: [
      "src/platform/hostBridge.ts",
      "src/platform/hostCommands.ts",
      "src/platform/platform.ts",
      "src/env.d.ts",
      "src/**/*.test.ts",
      "src/**/*.test.tsx",
    ],
    rules: {
      "no-restricted-syntax": [
        "error",
        {
          selector: "Identifier[name='__DUZOV_HOST__']",
          message: "Reach the host only through src/platform/hostBridge.ts.",
        },
        {
          selector: "Identifier[name='invokeHost']",
          message: "Call the host through the typed commands of src/platform/hostCommands.ts.",
        },
        {
          selector: "Identifier[name='hasHost']",
          message: "Ask the platform (src/platform) for what it can do, not which one runs.",
        },
      ],
    },
  },
);
