// The store reads its build settings from this global, which Vite's `define` puts in place in
// the pages; vitest gives a project of this configuration no `define`, so the figures set it here.
import { resolveBuildSettings } from "../buildSettings";

Object.assign(globalThis, { __DUZOV_BUILD_SETTINGS__: resolveBuildSettings(process.env) });
