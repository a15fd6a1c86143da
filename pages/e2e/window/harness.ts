/**
 * Drives the real desktop window: the built executable (build/zuvo-duzov), copied into a
 * fresh temporary folder and run under WebKitWebDriver with `--automation`.
 *
 *   const app = await start();            // fresh folders, program running, index.html loaded
 *   await app.invoke("paths_configured"); // { ok: true, value: false }
 *   await app.restart();                  // same folders, new process
 *   await app.stop();                     // ends the program, the driver, Xvfb; removes the folder
 *
 * Folders (all inside `app.folder`): `exeDir` holds the copied executable, so "paths.json"
 * and "data" land there; `home` is HOME; `dataHome` is XDG_DATA_HOME (the web view's storage
 * is under com.zuvo.duzov/ there); `configHome` is XDG_CONFIG_HOME. `start({ folder })` over
 * the folder of a stopped app runs the same install again.
 *
 * `start({ installed })` runs an installed program where it is, as an ordinary user, in that
 * user's own home with no XDG folder set: `exeDir` is then the program's folder (read-only),
 * `home` the user's home, `dataHome` and `configHome` the XDG defaults below it, and
 * `settingsDir` the program's folder of "paths.json" and "printers.json" in `configHome`.
 *
 * Page: executeScript / executeAsyncScript, invoke (a host command through the page's
 * bridge), navigate, openQuietPage, waitForPage, currentUrl. Elements: findElement(s),
 * waitForElement, click, sendKeys, text. Pictures: screenshot (the page), screenshotScreen
 * (the whole X screen, dialogs included). Native side: answerFileDialog / cancelFileDialog
 * (the GTK file chooser through xdotool), closeWindow, xdotool, pid, env. The raw WebDriver
 * session is `app.session`.
 *
 * Every app gets its own Xvfb, session dbus-daemon and unlocked GNOME Keyring (started in
 * processes.ts), so `npm run test:window` works on a machine without a display and never
 * types into the user's desktop or asks the user's keyring.
 */

import { existsSync, mkdirSync, mkdtempSync, readdirSync, writeFileSync } from "node:fs";
import { rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import {
  builtExecutable,
  closeXWindow,
  giveTo,
  prepareInstall,
  processesOf,
  repoRoot,
  runXdotool,
  startDriver,
  startHelpers,
  stopChildren,
  type Driver,
  type Helpers,
  type SystemUser,
} from "./processes";
import { printToFileChoices } from "./printToFile";
import { captureScreen } from "./screenCapture";
import { driverReady, WebDriverSession, type ElementRef } from "./webdriver";

export type { ElementRef } from "./webdriver";
export { WebDriverError } from "./webdriver";

export { builtExecutable, processesOf, webDriverBinary, type SystemUser } from "./processes";

/** The origin the pages are served from. */
export const pageOrigin = "app://main";

export interface StartOptions {
  /**
   * A folder to run in. Given a folder of an earlier (stopped) app, the program starts
   * again over the same executable folder, home and data: a second run of the same install.
   * Default: a fresh temporary folder, removed by stop().
   */
  folder?: string;
  /** The executable to copy into the folder (default: build/zuvo-duzov of the repository). */
  executable?: string;
  /** An installed program, run where it is rather than copied, as `user`. */
  installed?: InstalledProgram;
  /**
   * Whether the session has a keyring (GNOME Keyring's Secret Service), as a desktop that
   * unlocks it at login does. Default true; false: no Secret Service at all.
   */
  keyring?: boolean;
}

export interface InstalledProgram {
  /** The program's absolute path, e.g. /usr/bin/zuvo-duzov. */
  executable: string;
  /** Its arguments, as its desktop entry gives them; "--automation" follows them. */
  args: string[];
  user: SystemUser;
}

/** The folder where an installed program keeps "paths.json" and "printers.json". */
const userSettingsFolder = (configHome: string) => join(configHome, "zuvo-duzov");

/** How a host command ended, as the page saw it. */
export type HostOutcome<T = unknown> = { ok: true; value: T } | { ok: false; error: string };

/** A thrown value as text: an Error with its name, a string as it is, anything else as JSON. */
function errorText(error: unknown): string {
  if (error instanceof Error) return String(error);
  return typeof error === "string" ? error : JSON.stringify(error);
}

/** Waits until `check` gives a value other than undefined/false, or fails after `timeoutMs`. */
export async function waitUntil<T>(
  what: string,
  check: () => Promise<T | undefined | false> | T | undefined | false,
  timeoutMs = 15_000,
  intervalMs = 50,
): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  let lastError: unknown;
  for (;;) {
    try {
      const value = await check();
      if (value !== undefined && value !== false) return value;
    } catch (error) {
      lastError = error;
    }
    if (Date.now() > deadline) {
      throw new Error(
        `timed out after ${timeoutMs} ms waiting for ${what}` +
          (lastError ? ` (last error: ${errorText(lastError)})` : ""),
      );
    }
    await new Promise((done) => setTimeout(done, intervalMs));
  }
}

export class WindowApp {
  /** The temporary folder holding everything below. */
  readonly folder: string;
  /** The folder of the copied executable: "paths.json" and "data" land here. */
  readonly exeDir: string;
  /** The copied executable. */
  readonly exePath: string;
  readonly home: string;
  /** XDG_DATA_HOME; the web view keeps its storage under com.zuvo.duzov/ here. */
  readonly dataHome: string;
  readonly configHome: string;
  /** Where the program keeps "paths.json" and "printers.json". */
  readonly settingsDir: string;
  /** The environment the program runs in (DISPLAY, session bus, XDG folders), for tools like xdotool. */
  readonly env: NodeJS.ProcessEnv;

  private sessionNow: WebDriverSession | undefined;

  private readonly programArgs: string[];
  private readonly user: SystemUser | undefined;

  private constructor(
    folder: string,
    private readonly ownsFolder: boolean,
    private readonly helpers: Helpers,
    private driver: Driver,
    installed: InstalledProgram | undefined,
  ) {
    this.user = installed?.user;
    this.folder = folder;
    this.env = helpers.env;
    if (installed) {
      this.exePath = installed.executable;
      this.exeDir = dirname(installed.executable);
      this.home = installed.user.home;
      this.dataHome = join(this.home, ".local", "share");
      this.configHome = join(this.home, ".config");
      this.settingsDir = userSettingsFolder(this.configHome);
      this.programArgs = [...installed.args, "--automation"];
    } else {
      this.exeDir = join(folder, "app");
      this.exePath = join(this.exeDir, "zuvo-duzov");
      this.home = join(folder, "home");
      this.dataHome = join(folder, "data");
      this.configHome = join(folder, "config");
      this.settingsDir = this.exeDir;
      this.programArgs = ["--automation"];
    }
  }

  /** See start(). */
  static async launch(options: StartOptions = {}): Promise<WindowApp> {
    const { installed } = options;
    const folder = installed
      ? prepareUserRun(installed.user, options.folder)
      : prepareInstall(options.executable ?? builtExecutable, options.folder).folder;
    const helpers = await startHelpers(folder, installed?.user, { keyring: options.keyring });
    const driver = await startDriver(helpers.env, installed?.user);
    const app = new WindowApp(folder, options.folder === undefined, helpers, driver, installed);
    try {
      await waitUntil("WebKitWebDriver to answer", () => driverReady(driver.base), 15_000);
      await app.openSession();
    } catch (error) {
      await app.stop({ keepFolder: true });
      throw new Error(`${String(error)}\nWebKitWebDriver said: ${driver.log()}`);
    }
    return app;
  }

  /** The current WebDriver session, for anything the helpers below do not cover. */
  get session(): WebDriverSession {
    if (!this.sessionNow) throw new Error("the program is not running (stopped or restarting)");
    return this.sessionNow;
  }

  private async openSession() {
    const capabilities = {
      "webkitgtk:browserOptions": { binary: this.exePath, args: this.programArgs },
    };
    try {
      this.sessionNow = await WebDriverSession.open(this.driver.base, capabilities, 120_000);
    } catch (error) {
      // On a crowded machine the driver has been seen to wait for minutes on a program that
      // started; ending that program makes the driver answer, and the next start is tried once.
      const running = processesOf(this.exePath);
      console.warn(
        `the program did not connect to WebKitWebDriver (${String(error)}); ` +
          `its processes: ${running.join(", ") || "none"}; starting it once more`,
      );
      for (const pid of running) process.kill(pid, "SIGKILL");
      await waitUntil(
        "the program to be gone",
        () => processesOf(this.exePath).length === 0,
        10_000,
      );
      await this.replaceDriverIfGone();
      this.sessionNow = await WebDriverSession.open(this.driver.base, capabilities);
    }
    await this.sessionNow.setTimeouts({ script: 60_000, pageLoad: 30_000, implicit: 0 });
    await this.waitForPage();
  }

  /**
   * Starts WebKitWebDriver again when it has ended: it has been seen to end, on a crowded
   * machine, while a session was closed under a pending script. What it said is kept.
   */
  private async replaceDriverIfGone() {
    const gone = this.driver.process;
    if (gone.exitCode === null && gone.signalCode === null) return;
    console.warn(
      `WebKitWebDriver ended (${gone.signalCode ?? `exit ${String(gone.exitCode)}`}); ` +
        `starting another. It said: ${this.driver.log()}`,
    );
    this.driver = await startDriver(this.helpers.env, this.user);
    const driver = this.driver;
    await waitUntil("WebKitWebDriver to answer", () => driverReady(driver.base), 15_000);
  }

  /** Waits until the page at `pageOrigin` has loaded and the bridge is there. */
  async waitForPage(timeoutMs = 20_000): Promise<void> {
    await waitUntil(
      "the pages to load in the window",
      () =>
        this.executeScript<boolean>(
          "return location.origin === arguments[0] && document.readyState === 'complete' && " +
            "typeof window.__DUZOV_HOST__ === 'object';",
          pageOrigin,
        ),
      timeoutMs,
    );
  }

  /** The UI process of the program, when it runs. */
  pid(): number | undefined {
    return processesOf(this.exePath)[0];
  }

  executeScript<T = unknown>(script: string, ...args: unknown[]): Promise<T> {
    return this.session.executeScript<T>(script, ...args);
  }

  /** The script ends by calling `arguments[arguments.length - 1]` with its result. */
  executeAsyncScript<T = unknown>(script: string, ...args: unknown[]): Promise<T> {
    return this.session.executeAsyncScript<T>(script, ...args);
  }

  /**
   * Calls a host command through the page's window.__DUZOV_HOST__.invoke. A rejection is
   * reported as { ok: false, error }; a rejection that is not a string shows in `error` as
   * "non-string rejection: ..." so that tests comparing texts fail.
   */
  invoke<T = unknown>(command: string, args?: unknown): Promise<HostOutcome<T>> {
    return this.executeAsyncScript<HostOutcome<T>>(
      `const [command, args, done] = arguments;
       const call = args === null ? window.__DUZOV_HOST__.invoke(command)
                                  : window.__DUZOV_HOST__.invoke(command, args);
       call.then((value) => done({ ok: true, value: value === undefined ? null : value }),
                 (error) => done({ ok: false, error: typeof error === "string" ? error
                     : "non-string rejection: " + (error && error.constructor && error.constructor.name) + " " + String(error) }));`,
      command,
      args === undefined ? null : args,
    );
  }

  /**
   * Loads a file of the page set that runs no page script (the web app manifest, or else
   * another file that is not HTML) on the pages' origin. The bridge is there as on every
   * page, but the app's own start-up calls (folders, database, backups) are not: for tests
   * of the bridge that those calls would disturb.
   */
  async openQuietPage(): Promise<void> {
    const dist = join(repoRoot, "pages", "dist");
    const files = existsSync(dist) ? readdirSync(dist, { recursive: true, encoding: "utf8" }) : [];
    const quiet =
      files.find((file) => file === "manifest.json") ??
      files.find((file) => /\.(json|css|txt|svg)$/.test(file));
    if (!quiet) throw new Error(`${dist} holds no file other than pages to open quietly`);
    await this.navigate(`/${quiet}`);
  }

  /** Loads a page path of the app, e.g. "/admin", and waits for it. */
  async navigate(path: string): Promise<void> {
    await this.session.navigate(`${pageOrigin}${path.startsWith("/") ? path : `/${path}`}`);
    await this.waitForPage();
  }

  currentUrl(): Promise<string> {
    return this.session.currentUrl();
  }

  findElement(css: string): Promise<ElementRef> {
    return this.session.findElement(css);
  }

  findElements(css: string): Promise<ElementRef[]> {
    return this.session.findElements(css);
  }

  /** Waits until an element matching `css` exists and returns it. */
  waitForElement(css: string, timeoutMs = 15_000): Promise<ElementRef> {
    return waitUntil(
      `an element matching ${css}`,
      async () => (await this.session.findElements(css))[0],
      timeoutMs,
    );
  }

  click(element: ElementRef): Promise<null> {
    return this.session.click(element);
  }

  /** Types `text` into the element with real key events. */
  sendKeys(element: ElementRef, text: string): Promise<null> {
    return this.session.sendKeys(element, text);
  }

  text(element: ElementRef): Promise<string> {
    return this.session.elementText(element);
  }

  /** A PNG of the page, also written to `file` when given. */
  async screenshot(file?: string): Promise<Buffer> {
    const png = await this.session.screenshot();
    if (file) await writeFile(file, png);
    return png;
  }

  /**
   * A PNG of the whole screen (window frame and dialogs included), also written to `file`
   * when given.
   */
  async screenshotScreen(file?: string): Promise<Buffer> {
    const png = captureScreen(this.helpers.frameBuffer);
    if (file) await writeFile(file, png);
    return png;
  }

  /** Asks the X window `windowId` (e.g. from xdotool search) to close, as a user would. */
  async closeWindow(windowId: string): Promise<void> {
    await closeXWindow(windowId, this.env);
  }

  /** Runs xdotool against the app's display. */
  async xdotool(...args: string[]): Promise<string> {
    return runXdotool(this.env, args);
  }

  /**
   * Waits for the GTK file chooser (folder picker or Save dialog) to open, types `path`
   * into its location field and accepts it: focus, Ctrl+L, the path, Return. Resolves when
   * the dialog has closed, with the moments (performance.now) it was seen open and seen closed:
   * what lies between is this automation's typing, not the program's work.
   */
  async answerFileDialog(
    path: string,
    timeoutMs = 15_000,
  ): Promise<{ shownAt: number; closedAt: number }> {
    const dialog = await this.waitForFileDialog(timeoutMs);
    const shownAt = performance.now();
    await this.xdotool("windowfocus", "--sync", dialog);
    await this.xdotool("key", "--clearmodifiers", "ctrl+l", "ctrl+a");
    await this.xdotool("type", "--delay", "2", path);
    // The entry completes a unique folder name inline (the completion is selected):
    // Delete drops that completion so that Return accepts exactly the typed path.
    await this.xdotool("key", "Delete");
    // Return again only while this very dialog still has the focus: a dialog that is closing may
    // still be mapped, and a Return that reached the next dialog (a second picker opens as soon
    // as the first is answered) would accept that one with whatever folder it shows.
    await waitUntil(
      "the file dialog to accept the typed path",
      async () => {
        if (!(await this.fileDialogOpen(dialog))) return true;
        const focused = await this.xdotool("getwindowfocus").catch(() => "");
        if (focused.trim() === dialog) await this.xdotool("key", "Return");
        return waitUntil(
          "the file dialog to close",
          async () => !(await this.fileDialogOpen(dialog)),
          1_500,
          50,
        ).catch(() => false);
      },
      timeoutMs,
      0,
    );
    return { shownAt, closedAt: performance.now() };
  }

  /** Waits for the GTK file chooser to open and closes it with Escape (a cancel). */
  async cancelFileDialog(timeoutMs = 15_000): Promise<void> {
    const dialog = await this.waitForFileDialog(timeoutMs);
    await this.xdotool("windowfocus", "--sync", dialog);
    await this.xdotool("key", "Escape");
    await waitUntil("the file dialog to close", async () => !(await this.fileDialogOpen(dialog)));
  }

  private async fileDialogOpen(dialog: string): Promise<boolean> {
    const visible = await this.xdotool(
      "search",
      "--onlyvisible",
      "--pid",
      String(this.pid() ?? 0),
    ).catch(() => "");
    return visible.split("\n").includes(dialog);
  }

  /** The X window id of the open file chooser: the program's window that is not the page window. */
  private async waitForFileDialog(timeoutMs: number): Promise<string> {
    const pid = this.pid();
    if (pid === undefined) throw new Error("the program is not running");
    return waitUntil(
      "the file dialog to open",
      async () => {
        const found = await this.xdotool("search", "--onlyvisible", "--pid", String(pid)).catch(
          () => "",
        );
        for (const id of found.split("\n").filter(Boolean)) {
          const name = await this.xdotool("getwindowname", id).catch(() => "");
          // The page window carries the product's title; GTK's helper windows have none.
          if (name !== "" && name !== "ZUVO Duzov") return id;
        }
        return undefined;
      },
      timeoutMs,
      100,
    );
  }

  /**
   * Ends the program (as a user closing the window would) and starts it again over the
   * same folders, then waits for the pages.
   */
  async restart(): Promise<void> {
    await this.endProgram();
    await this.openSession();
  }

  /**
   * Kills the program with SIGKILL, as a power cut would end it (no unload, no flush), and
   * starts it again over the same folders; `whileDown` runs in between.
   */
  async killAndRestart(whileDown?: () => Promise<void> | void): Promise<void> {
    const session = this.sessionNow;
    this.sessionNow = undefined;
    for (const pid of processesOf(this.exePath)) process.kill(pid, "SIGKILL");
    await waitUntil(
      "the killed program to be gone",
      () => processesOf(this.exePath).length === 0,
      10_000,
    );
    // The driver learns of its browser's end only when asked; the answer does not matter.
    if (session) await session.end().catch(() => null);
    await whileDown?.();
    await this.openSession();
  }

  private async endProgram() {
    const session = this.sessionNow;
    this.sessionNow = undefined;
    if (session) await session.end().catch(() => null);
    // The next run must not share the storage with a process still writing it.
    const stillRunning = await waitUntil(
      "the program to end",
      () => processesOf(this.exePath).length === 0,
      10_000,
    ).catch(() => false);
    if (stillRunning === false) {
      for (const pid of processesOf(this.exePath)) process.kill(pid, "SIGKILL");
    }
  }

  /** Ends the program, the driver and the helpers; removes the folder unless asked to keep it. */
  async stop(options: { keepFolder?: boolean } = {}): Promise<void> {
    await this.endProgram();
    await stopChildren([this.driver.process, ...this.helpers.children]);
    if (this.ownsFolder && !options.keepFolder) {
      await rm(this.folder, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    }
  }
}

/**
 * The folder of a run of an installed program as `user` (`folder` when given, else a fresh
 * one), that user's: prints go to files there. Like the copies' "printers.json" beside them,
 * the user's own settings folder gets Print to File as the saved printers, unless a choice is
 * there already, so no print dialog waits for an answer.
 */
function prepareUserRun(user: SystemUser, folder?: string): string {
  const root = folder ?? mkdtempSync(join(tmpdir(), "duzov-installed-"));
  giveTo(root, user);
  const settings = userSettingsFolder(join(user.home, ".config"));
  const printers = join(settings, "printers.json");
  if (!existsSync(printers)) {
    for (const made of [join(user.home, ".config"), settings]) {
      if (!existsSync(made)) {
        mkdirSync(made, { mode: 0o700 });
        giveTo(made, user);
      }
    }
    writeFileSync(printers, printToFileChoices(root));
    giveTo(printers, user);
  }
  return root;
}

/** Starts the program in a window under WebKitWebDriver; see StartOptions. */
export function start(options?: StartOptions): Promise<WindowApp> {
  return WindowApp.launch(options);
}
