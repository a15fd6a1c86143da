// Cold starts of the window for the records benchmark: the program is started afresh
// by WebKitWebDriver (session start = exec) and timed until the counter can be used,
// i.e. until its "Increase Members count" button exists. The driver, Xvfb and the
// session bus stay up between runs, so each run is the program's own start.

import { mkdtempSync } from "node:fs";
import { rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { waitUntil } from "./harness";
import {
  builtExecutable,
  prepareInstall,
  processesOf,
  startDriver,
  startHelpers,
  stopChildren,
  type Driver,
  type Helpers,
} from "./processes";
import { driverReady, WebDriverSession } from "./webdriver";
import { writeBenchKeyFile } from "./recordsFill";

export const COUNTER_READY = 'button[aria-label="Increase Members count"]';

export interface StartTimes {
  /** From the session request (which starts the program) to the driver's answer. */
  sessionMs: number;
  /** From the session request to the counter's button being there. */
  usableMs: number;
}

export class ColdStarter {
  private constructor(
    private readonly root: string,
    private readonly helpers: Helpers,
    private readonly driver: Driver,
  ) {}

  static async launch(): Promise<ColdStarter> {
    const root = mkdtempSync(join(tmpdir(), "duzov-cold-start-"));
    // Every start here opens filled records: their key is where this run's program looks.
    writeBenchKeyFile(root);
    const helpers = await startHelpers(root);
    const driver = await startDriver(helpers.env);
    await waitUntil("WebKitWebDriver to answer", () => driverReady(driver.base), 15_000);
    return new ColdStarter(root, helpers, driver);
  }

  /** One start of the program installed in `folder` (its app/ holds the data), timed. */
  async run(folder: string): Promise<StartTimes> {
    const { exePath } = prepareInstall(builtExecutable, folder);
    const began = performance.now();
    const session = await WebDriverSession.open(this.driver.base, {
      "webkitgtk:browserOptions": { binary: exePath, args: ["--automation"] },
    });
    const sessionMs = performance.now() - began;
    try {
      // Asked back to back: a found button is at most one round trip old.
      await waitUntil(
        "the counter to be usable",
        async () => (await session.findElements(COUNTER_READY)).length > 0,
        60_000,
        0,
      );
      return { sessionMs, usableMs: performance.now() - began };
    } finally {
      await session.end().catch(() => null);
      await waitUntil("the program to end", () => processesOf(exePath).length === 0, 10_000, 20);
    }
  }

  async stop(): Promise<void> {
    await stopChildren([this.driver.process, ...this.helpers.children]);
    // The web view's sandboxed helpers may still be writing their caches as they go.
    for (let attempt = 1; ; attempt += 1) {
      try {
        await rm(this.root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
        return;
      } catch (error) {
        if (attempt === 3) {
          console.warn(`the cold-start folder ${this.root} could not be removed: ${String(error)}`);
          return;
        }
        await new Promise((done) => setTimeout(done, 2_000));
      }
    }
  }
}
