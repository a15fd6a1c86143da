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
 * Page: executeScript / executeAsyncScript, invoke (a host command through the page's
 * bridge), navigate, openQuietPage, waitForPage, currentUrl. Elements: findElement(s),
 * waitForElement, click, sendKeys, text. Pictures: screenshot (the page), screenshotScreen
 * (the whole X screen, dialogs included). Native side: answerFileDialog / cancelFileDialog
 * (the GTK file chooser through xdotool), closeWindow, xdotool, pid, env. The raw WebDriver
 * session is `app.session`.
 *
 * Every app gets its own Xvfb and session dbus-daemon, so `npm run test:window` works on a
 * machine without a display and never types into the user's desktop.
 */

import { spawn, execFile, type ChildProcess } from "node:child_process";
import { once } from "node:events";
import {
  copyFileSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readlinkSync,
  writeFileSync,
} from "node:fs";
import { rm, writeFile } from "node:fs/promises";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { captureScreen } from "./screen_capture";
import { driverReady, WebDriverSession, type ElementRef } from "./webdriver";

export type { ElementRef } from "./webdriver";
export { WebDriverError } from "./webdriver";

const repoRoot = resolve(dirname(fileURLToPath(import.meta.url)), "../../..");

/** The executable the tests run, unless start() is given another or DUZOV_EXECUTABLE names one. */
export const builtExecutable =
  process.env.DUZOV_EXECUTABLE ?? join(repoRoot, "build", "zuvo-duzov");
export const webDriverBinary = "/usr/bin/WebKitWebDriver";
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
}

/** How a host command ended, as the page saw it. */
export type HostOutcome<T = unknown> = { ok: true; value: T } | { ok: false; error: string };

const execFileAsync = promisify(execFile);

// Asks a window to close as a window manager's close button does (WM_DELETE_WINDOW), through
// libX11 from Python's ctypes: xdotool can only destroy a window, which GTK treats as an error.
const closeWindowScript = `
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]
display = x.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
window = int(sys.argv[1])
event = Event()
event.client.type = 33  # ClientMessage
event.client.window = window
event.client.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.client.format = 32
event.client.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
event.client.data[1] = 0  # CurrentTime
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
`;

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
          (lastError ? ` (last error: ${String(lastError)})` : ""),
      );
    }
    await new Promise((done) => setTimeout(done, intervalMs));
  }
}

async function freePort(): Promise<number> {
  const server = createServer();
  server.listen(0, "127.0.0.1");
  await once(server, "listening");
  const address = server.address();
  server.close();
  if (address === null || typeof address === "string") throw new Error("no free loopback port");
  return address.port;
}

/** Reads the first line a child writes on `stream`. */
async function firstLine(child: ChildProcess, stream: NodeJS.ReadableStream, what: string) {
  let text = "";
  return new Promise<string>((done, fail) => {
    stream.on("data", (chunk: Buffer) => {
      text += chunk.toString();
      const end = text.indexOf("\n");
      if (end >= 0) done(text.slice(0, end).trim());
    });
    child.once("exit", (code) =>
      fail(new Error(`${what} ended (exit ${code}) before it was ready`)),
    );
  });
}

/** The process ids whose executable is `exePath`: the program's UI process. */
export function processesOf(exePath: string): number[] {
  const pids: number[] = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (readlinkSync(`/proc/${entry}/exe`) === exePath) pids.push(Number(entry));
    } catch {
      // gone, or not ours to read
    }
  }
  return pids;
}

interface Helpers {
  children: ChildProcess[];
  env: NodeJS.ProcessEnv;
  /** Xvfb's frame buffer file (XWD). */
  frameBuffer: string;
}

// Helpers still running when the test process ends (a crash, an interrupted run) go with it.
const liveChildren = new Set<ChildProcess>();
process.once("exit", () => {
  for (const child of liveChildren) child.kill("SIGKILL");
});

function track(child: ChildProcess): ChildProcess {
  liveChildren.add(child);
  child.once("exit", () => liveChildren.delete(child));
  return child;
}

async function startHelpers(folder: string): Promise<Helpers> {
  const children: ChildProcess[] = [];
  const env: NodeJS.ProcessEnv = {
    ...process.env,
    HOME: join(folder, "home"),
    XDG_DATA_HOME: join(folder, "data"),
    XDG_CONFIG_HOME: join(folder, "config"),
    XDG_CACHE_HOME: join(folder, "cache"),
    XDG_RUNTIME_DIR: join(folder, "runtime"),
    GDK_BACKEND: "x11",
    NO_AT_BRIDGE: "1",
    GTK_A11Y: "none",
    LANG: "C.UTF-8",
  };
  delete env.WAYLAND_DISPLAY;
  for (const dir of ["home", "data", "config", "cache", "runtime"]) {
    mkdirSync(join(folder, dir), { recursive: true, mode: 0o700 });
  }
  // GTK's own settings from a key file inside the folder, not the user's: the file chooser
  // opens in the current folder rather than "Recent", where its accept button stays off
  // until something is selected.
  env.GSETTINGS_BACKEND = "keyfile";
  const settings = join(folder, "config", "glib-2.0", "settings");
  mkdirSync(settings, { recursive: true });
  writeFileSync(join(settings, "keyfile"), "[org/gtk/settings/file-chooser]\nstartup-mode='cwd'\n");

  // Always a display and a session bus of our own: typed keys never reach the user's desktop.
  const screen = join(folder, "screen");
  mkdirSync(screen, { recursive: true });
  const xvfb = spawn(
    "Xvfb",
    ["-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-fbdir", screen],
    { stdio: ["ignore", "ignore", "ignore", "pipe"] },
  );
  children.push(track(xvfb));
  env.DISPLAY = `:${await firstLine(xvfb, xvfb.stdio[3] as NodeJS.ReadableStream, "Xvfb")}`;

  const bus = spawn("dbus-daemon", ["--session", "--nofork", "--print-address=1"], {
    stdio: ["ignore", "pipe", "ignore"],
    env,
  });
  children.push(track(bus));
  env.DBUS_SESSION_BUS_ADDRESS = await firstLine(bus, bus.stdout!, "dbus-daemon");
  const frameBuffer = join(screen, "Xvfb_screen0");
  return { children, env, frameBuffer };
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
  /** The environment the program runs in (DISPLAY, session bus, XDG folders), for tools like xdotool. */
  readonly env: NodeJS.ProcessEnv;

  private sessionNow: WebDriverSession | undefined;

  private constructor(
    folder: string,
    private readonly ownsFolder: boolean,
    private readonly helpers: Helpers,
    private readonly driver: ChildProcess,
    private readonly driverBase: string,
  ) {
    this.folder = folder;
    this.exeDir = join(folder, "app");
    this.exePath = join(this.exeDir, "zuvo-duzov");
    this.home = join(folder, "home");
    this.dataHome = join(folder, "data");
    this.configHome = join(folder, "config");
    this.env = helpers.env;
  }

  /** See start(). */
  static async launch(options: StartOptions = {}): Promise<WindowApp> {
    const executable = options.executable ?? builtExecutable;
    if (!existsSync(executable)) {
      throw new Error(`${executable} does not exist: build it first with "make build"`);
    }
    const folder = options.folder ?? mkdtempSync(join(tmpdir(), "duzov-window-"));
    mkdirSync(join(folder, "app"), { recursive: true });
    const exePath = join(folder, "app", "zuvo-duzov");
    if (!existsSync(exePath)) copyFileSync(executable, exePath);

    const helpers = await startHelpers(folder);
    const port = await freePort();
    const driver = spawn(webDriverBinary, [`--port=${port}`, "--host=127.0.0.1"], {
      env: helpers.env,
      stdio: ["ignore", "ignore", "pipe"],
    });
    track(driver);
    let driverLog = "";
    driver.stderr!.on("data", (chunk: Buffer) => (driverLog = (driverLog + chunk).slice(-4000)));
    const base = `http://127.0.0.1:${port}`;
    const app = new WindowApp(folder, options.folder === undefined, helpers, driver, base);
    try {
      await waitUntil("WebKitWebDriver to answer", () => driverReady(base), 15_000);
      await app.openSession();
    } catch (error) {
      await app.stop({ keepFolder: true });
      throw new Error(`${String(error)}\nWebKitWebDriver said: ${driverLog}`);
    }
    return app;
  }

  /** The current WebDriver session, for anything the helpers below do not cover. */
  get session(): WebDriverSession {
    if (!this.sessionNow) throw new Error("the program is not running (stopped or restarting)");
    return this.sessionNow;
  }

  private async openSession() {
    this.sessionNow = await WebDriverSession.open(this.driverBase, {
      "webkitgtk:browserOptions": { binary: this.exePath, args: ["--automation"] },
    });
    await this.sessionNow.setTimeouts({ script: 60_000, pageLoad: 30_000, implicit: 0 });
    await this.waitForPage();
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
    await execFileAsync("/usr/bin/python3", ["-c", closeWindowScript, windowId], { env: this.env });
  }

  /** Runs xdotool against the app's display. */
  async xdotool(...args: string[]): Promise<string> {
    const { stdout } = await execFileAsync("xdotool", args, { env: this.env });
    return stdout.trim();
  }

  /**
   * Waits for the GTK file chooser (folder picker or Save dialog) to open, types `path`
   * into its location field and accepts it: focus, Ctrl+L, the path, Return. Resolves when
   * the dialog has closed.
   */
  async answerFileDialog(path: string, timeoutMs = 15_000): Promise<void> {
    const dialog = await this.waitForFileDialog(timeoutMs);
    await this.xdotool("windowfocus", "--sync", dialog);
    await this.xdotool("key", "--clearmodifiers", "ctrl+l", "ctrl+a");
    await this.xdotool("type", "--delay", "2", path);
    // The entry completes a unique folder name inline (the completion is selected):
    // Delete drops that completion so that Return accepts exactly the typed path.
    await this.xdotool("key", "Delete");
    await waitUntil(
      "the file dialog to accept the typed path",
      async () => {
        if (!(await this.fileDialogOpen(dialog))) return true;
        await this.xdotool("key", "Return");
        await new Promise((done) => setTimeout(done, 300));
        return !(await this.fileDialogOpen(dialog));
      },
      timeoutMs,
      0,
    );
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
    for (const child of [this.driver, ...this.helpers.children].reverse()) {
      if (child.exitCode === null && child.signalCode === null) {
        child.kill("SIGTERM");
        await Promise.race([once(child, "exit"), new Promise((done) => setTimeout(done, 3000))]);
      }
    }
    if (this.ownsFolder && !options.keepFolder) {
      await rm(this.folder, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    }
  }
}

/** Starts the program in a window under WebKitWebDriver; see StartOptions. */
export function start(options?: StartOptions): Promise<WindowApp> {
  return WindowApp.launch(options);
}
