// The pages' own store, run in the test process against the real window's host: every
// host command goes through the window's bridge, so what it reads is what the program
// stored, opened with the store's own code and the venue's data key, which the host hands out
// here because the command comes through the program's own page.

import { resolveBuildSettings } from "../../buildSettings";
import type { WindowApp } from "./harness";

// The store reads its build settings from this global; the window tests have no bundler to define it.
Object.assign(globalThis, { __DUZOV_BUILD_SETTINGS__: resolveBuildSettings(process.env) });
const store = await import("../../src/store");
const { setRecordRows } = await import("../../src/store/rowStore");
const { setPlatform } = await import("../../src/platform");

export type Store = typeof store;

/** The store over `app`'s host, with the data key and device identity the program itself uses. */
export async function storeThrough(app: WindowApp): Promise<Store> {
  const invoke = async (command: string, args: Record<string, string> = {}) => {
    const outcome = await app.invoke(command, args);
    // eslint-disable-next-line @typescript-eslint/only-throw-error -- as invokeHost expects of the host: its error text, a string
    if (!outcome.ok) throw outcome.error;
    return outcome.value;
  };
  // A stand-in window: the bridge the store looks for, and events for its change notices.
  const window = Object.assign(new EventTarget(), { __DUZOV_HOST__: { invoke } });
  Object.assign(globalThis, { window });
  setPlatform(undefined);
  setRecordRows(undefined);
  const key = await store.startDataKey();
  if (key.state !== "ready") throw new Error(`the window's records are locked: ${key.notice}`);
  await store.ensureDeviceIdentity();
  return store;
}
