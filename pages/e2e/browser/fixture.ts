// What every browser test file sets up: one Chromium shared by the file's tests and
// the address of the built pages that the global setup serves.

import type { Browser } from "playwright-core";
import { afterAll, beforeAll, inject } from "vitest";
import { launchChromium, openPage, type OpenPage } from "./chromium";

export interface PagesBrowser {
  /** Address of the served pages, without a trailing slash. */
  base: string;
  /** A fresh profile (empty storage) with one page in the file's Chromium. */
  open: (width?: number, height?: number) => Promise<OpenPage>;
}

/** Launches Chromium before the calling file's tests and closes it after them. */
export function usePagesBrowser(): PagesBrowser {
  let browser: Browser | undefined;
  beforeAll(async () => {
    browser = await launchChromium();
  });
  afterAll(async () => {
    await browser?.close();
  });
  return {
    base: inject("pagesUrl"),
    open: (width, height) => {
      if (!browser) throw new Error("Chromium is not running: its launch failed before the tests");
      return openPage(browser, width, height);
    },
  };
}
