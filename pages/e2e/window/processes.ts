/**
 * The processes around a window test: the temporary install folder, a private Xvfb and
 * session dbus-daemon, WebKitWebDriver on a free loopback port, and their shutdown. The
 * session itself (pages, elements, file dialogs) is WindowApp in harness.ts.
 */

import { spawn, execFile, type ChildProcess } from "node:child_process";
import { once } from "node:events";
import {
  chownSync,
  copyFileSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readlinkSync,
  writeFileSync,
} from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { printToFileChoices } from "./printToFile";

export const repoRoot = resolve(dirname(fileURLToPath(import.meta.url)), "../../..");

/** The executable the tests run, unless start() is given another or DUZOV_EXECUTABLE names one. */
export const builtExecutable =
  process.env.DUZOV_EXECUTABLE ?? join(repoRoot, "build", "zuvo-duzov");
export const webDriverBinary = "/usr/bin/WebKitWebDriver";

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

/** Asks the X window `windowId` on the display in `env` to close, as a user would. */
export async function closeXWindow(windowId: string, env: NodeJS.ProcessEnv): Promise<void> {
  await execFileAsync("/usr/bin/python3", ["-c", closeWindowScript, windowId], { env });
}

/** Runs xdotool against the display in `env`. */
export async function runXdotool(env: NodeJS.ProcessEnv, args: string[]): Promise<string> {
  const { stdout } = await execFileAsync("xdotool", args, { env });
  return stdout.trim();
}

/**
 * The folder to run in with the executable copied to app/zuvo-duzov: `folder` when given
 * (a copy already there is kept), else a fresh temporary folder.
 */
export function prepareInstall(
  executable: string,
  folder?: string,
): { folder: string; exePath: string } {
  if (!existsSync(executable)) {
    throw new Error(`${executable} does not exist: build it first with "make build"`);
  }
  const root = folder ?? mkdtempSync(join(tmpdir(), "duzov-window-"));
  mkdirSync(join(root, "app"), { recursive: true });
  const exePath = join(root, "app", "zuvo-duzov");
  if (!existsSync(exePath)) copyFileSync(executable, exePath);
  // Prints go to files in the folder, never to a print dialog that would wait for an answer.
  const printers = join(root, "app", "printers.json");
  if (!existsSync(printers)) writeFileSync(printers, printToFileChoices(root));
  return { folder: root, exePath };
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

/**
 * An ordinary user of the machine for the program to run as, with the display, the session
 * bus and WebKitWebDriver: an installed program meets a user whose own folders it must find.
 * Starting processes as another user needs root.
 */
export interface SystemUser {
  name: string;
  uid: number;
  gid: number;
  home: string;
}

/** Makes `path` (a file or a folder we made) belong to `user`, when there is one. */
export function giveTo(path: string, user: SystemUser | undefined): void {
  if (user) chownSync(path, user.uid, user.gid);
}

export interface Helpers {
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

/** The uid and gid options of spawn that run a child as `user`, if any. */
function asUser(user: SystemUser | undefined): { uid?: number; gid?: number } {
  return user ? { uid: user.uid, gid: user.gid } : {};
}

/** Waits up to 10 s for a service to take its name on the session bus of `env`. */
async function waitForBusName(name: string, env: NodeJS.ProcessEnv, user?: SystemUser) {
  const asked = [
    "--session",
    "--print-reply",
    "--dest=org.freedesktop.DBus",
    "/",
    "org.freedesktop.DBus.NameHasOwner",
    `string:${name}`,
  ];
  for (const started = Date.now(); Date.now() - started < 10_000;) {
    const { stdout } = await execFileAsync("dbus-send", asked, { env, ...asUser(user) });
    if (stdout.includes("boolean true")) return;
    await new Promise((done) => setTimeout(done, 50));
  }
  throw new Error(`${name} did not appear on the test's session bus within 10 s`);
}

/** A session bus configuration with no service folders: nothing is started on demand. */
function bareBusConfig(folder: string, user?: SystemUser): string {
  const file = join(folder, "session-bus.conf");
  writeFileSync(
    file,
    `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=${join(folder, "runtime")}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
`,
  );
  giveTo(file, user);
  return file;
}

/**
 * Makes the XDG folders under `folder` and starts Xvfb and a session bus for them. With a
 * `user`, the folders are that user's own (HOME is the user's home, no XDG folder is set, as
 * on a fresh desktop login) and every helper runs as that user.
 */
export async function startHelpers(
  folder: string,
  user?: SystemUser,
  { keyring = true }: { keyring?: boolean } = {},
): Promise<Helpers> {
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
  if (user) {
    Object.assign(env, { HOME: user.home, USER: user.name, LOGNAME: user.name });
    delete env.XDG_DATA_HOME;
    delete env.XDG_CONFIG_HOME;
    delete env.XDG_CACHE_HOME;
    // No dialog of GTK's is answered in such a run; settings in memory touch nothing of the user's.
    env.GSETTINGS_BACKEND = "memory";
    giveTo(folder, user);
    mkdirSync(join(folder, "runtime"), { recursive: true, mode: 0o700 });
    giveTo(join(folder, "runtime"), user);
  } else {
    for (const dir of ["home", "data", "config", "cache", "runtime"]) {
      mkdirSync(join(folder, dir), { recursive: true, mode: 0o700 });
    }
    // GTK's own settings from a key file inside the folder, not the user's: the file chooser
    // opens in the current folder rather than "Recent", where its accept button stays off
    // until something is selected.
    env.GSETTINGS_BACKEND = "keyfile";
    const settings = join(folder, "config", "glib-2.0", "settings");
    mkdirSync(settings, { recursive: true });
    writeFileSync(
      join(settings, "keyfile"),
      "[org/gtk/settings/file-chooser]\nstartup-mode='cwd'\n",
    );
  }

  // Always a display and a session bus of our own: typed keys never reach the user's desktop.
  const screen = join(folder, "screen");
  mkdirSync(screen, { recursive: true });
  giveTo(screen, user);
  const xvfb = spawn(
    "Xvfb",
    ["-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-fbdir", screen],
    { stdio: ["ignore", "ignore", "ignore", "pipe"], ...asUser(user) },
  );
  children.push(track(xvfb));
  env.DISPLAY = `:${await firstLine(xvfb, xvfb.stdio[3] as NodeJS.ReadableStream, "Xvfb")}`;

  // Without a keyring, a bus that starts no service on demand: the Secret Service is simply
  // not there, as on a desktop that has none.
  const busArgs = keyring ? ["--session"] : [`--config-file=${bareBusConfig(folder, user)}`];
  const bus = spawn("dbus-daemon", [...busArgs, "--nofork", "--print-address=1"], {
    stdio: ["ignore", "pipe", "ignore"],
    env,
    ...asUser(user),
  });
  children.push(track(bus));
  env.DBUS_SESSION_BUS_ADDRESS = await firstLine(bus, bus.stdout, "dbus-daemon");

  // The desktop's keyring, as on a desktop that unlocks the login keyring at login: a GNOME
  // Keyring of this session's own (password "test"). Without it the bus starts one at the first
  // request for the data key, and its window asking for a new keyring's password waits for a
  // person who never comes.
  if (keyring) {
    const daemon = spawn(
      "gnome-keyring-daemon",
      ["--foreground", "--unlock", "--components=secrets"],
      { stdio: ["pipe", "ignore", "ignore"], env, ...asUser(user) },
    );
    children.push(track(daemon));
    daemon.stdin.end("test");
    await waitForBusName("org.freedesktop.secrets", env, user);
  }

  const frameBuffer = join(screen, "Xvfb_screen0");
  return { children, env, frameBuffer };
}

export interface Driver {
  process: ChildProcess;
  /** The driver's address, http://127.0.0.1:port. */
  base: string;
  /** The end of what the driver wrote on stderr, for error messages. */
  log(): string;
}

/**
 * Starts WebKitWebDriver on a free loopback port in `env` (it may not answer yet), as `user`
 * when given: the program it starts runs as that user too.
 */
export async function startDriver(env: NodeJS.ProcessEnv, user?: SystemUser): Promise<Driver> {
  const port = await freePort();
  const driver = spawn(webDriverBinary, [`--port=${port}`, "--host=127.0.0.1"], {
    env,
    stdio: ["ignore", "ignore", "pipe"],
    ...asUser(user),
  });
  track(driver);
  let driverLog = "";
  driver.stderr.on(
    "data",
    (chunk: Buffer) => (driverLog = (driverLog + chunk.toString()).slice(-4000)),
  );
  return { process: driver, base: `http://127.0.0.1:${port}`, log: () => driverLog };
}

/** Ends `children` from the last to the first, each with SIGTERM and up to 3 s to go. */
export async function stopChildren(children: ChildProcess[]): Promise<void> {
  for (const child of [...children].reverse()) {
    if (child.exitCode === null && child.signalCode === null) {
      child.kill("SIGTERM");
      await Promise.race([once(child, "exit"), new Promise((done) => setTimeout(done, 3000))]);
    }
  }
}
