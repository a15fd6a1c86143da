// Waiting for a screen of the window, in benchmarks and the steps they share with tests:
// when the screen does not come, the error says what the window showed instead, and a
// picture of the whole screen (dialogs included) is kept where the run's output is.

import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { ElementRef, WindowApp } from "./harness";
import { screenshotFolder } from "./ticketPrinter";

/** Where pictures of screens not reached are kept: beside a benchmark's output, else the tests'. */
export function screensFolder(): string {
  return process.env.DUZOV_BENCH_SCREENS ?? screenshotFolder;
}

/** What the page shows, in a few words: its address and the start of its text. */
async function pageShown(app: WindowApp): Promise<string> {
  try {
    const [url, text] = await app.executeScript<[string, string]>(
      "return [location.href, (document.body ? document.body.innerText : '').replace(/\\s+/g, ' ').trim()];",
    );
    return `${url}, reading "${text.slice(0, 300)}${text.length > 300 ? "…" : ""}"`;
  } catch (error) {
    return `a page that did not answer (${String(error)})`;
  }
}

/**
 * Waits for the element of `screen` (e.g. "the admin console's tabs"); on failure throws
 * an error naming the screen, what the page showed, and the picture kept of the screen.
 */
export async function reachScreen(
  app: WindowApp,
  screen: string,
  css: string,
  timeoutMs = 30_000,
): Promise<ElementRef> {
  try {
    return await app.waitForElement(css, timeoutMs);
  } catch (error) {
    const shown = await pageShown(app);
    const folder = screensFolder();
    const stem = join(folder, `${screen.replace(/[^a-z0-9]+/gi, "-")}-${Date.now()}`);
    const kept: string[] = [];
    mkdirSync(folder, { recursive: true });
    // The page as the web view draws it, and the whole screen, where a dialog would show.
    for (const [picture, take] of [
      [`${stem}-page.png`, (file: string) => app.screenshot(file)],
      [`${stem}-screen.png`, (file: string) => app.screenshotScreen(file)],
    ] as const) {
      try {
        await take(picture);
        kept.push(picture);
      } catch (pictureError) {
        kept.push(`(${picture} could not be taken: ${String(pictureError)})`);
      }
    }
    throw new Error(
      `${screen} did not show within ${timeoutMs} ms (${String(error)}); the window shows ${shown}; ` +
        `pictures kept: ${kept.join(", ")}`,
    );
  }
}
