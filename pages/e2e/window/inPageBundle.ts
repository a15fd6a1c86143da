// The store and the report summary, bundled at bench time from pages/bench/inPageStore.ts
// into one IIFE script (Vite's build API, the build settings of vite.config.ts) and run
// in the real window's page, where they reach the host through the page's own bridge.

import { join } from "node:path";
import { build, type Rolldown } from "vite";
import { buildSettingsDefine } from "../../buildSettings";
import type { WindowApp } from "./harness";
import { repoRoot } from "./processes";

/** The global the bundle sets, read by the scripts of the benchmark. */
export const IN_PAGE_STORE = "window.__duzovBenchStore";

let code: string | undefined;

async function bundle(): Promise<string> {
  const output = await build({
    configFile: false,
    logLevel: "warn",
    root: join(repoRoot, "pages"),
    define: buildSettingsDefine(process.env),
    build: {
      write: false,
      minify: true,
      emptyOutDir: false,
      lib: {
        entry: join(repoRoot, "pages", "bench", "inPageStore.ts"),
        formats: ["iife"],
        name: "duzovBenchStore",
      },
    },
  });
  const outputs = (Array.isArray(output) ? output : [output]) as Rolldown.RolldownOutput[];
  const chunk = outputs.flatMap((o) => o.output).find((file) => file.type === "chunk");
  if (!chunk || chunk.type !== "chunk") throw new Error("the in-page store bundle built no script");
  return chunk.code;
}

/**
 * Runs the bundle in the page, takes the data key and settles its device identity; resolves with the
 * identifier the bundle's store seals under. WebDriver's script evaluation is not
 * subject to the page's content policy, which forbids inline and evaluated scripts.
 */
export async function injectInPageStore(app: WindowApp): Promise<string> {
  code ??= await bundle();
  const ran = await app.executeScript<string>(`${code}\nreturn typeof ${IN_PAGE_STORE};`);
  if (ran !== "object") {
    throw new Error(`the in-page store bundle did not run in the window (its global is ${ran})`);
  }
  return app.executeAsyncScript<string>(
    `const done = arguments[arguments.length - 1];
     const store = ${IN_PAGE_STORE};
     store.startDataKey().then(() => store.ensureDeviceIdentity())
       .then(done, (e) => done("failed: " + String(e)));`,
  );
}
