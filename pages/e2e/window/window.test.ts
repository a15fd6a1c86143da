// The program started as a user starts it (no automation): its own window, and the
// process ending when that window closes.

import { spawn, execFile, type ChildProcess } from "node:child_process";
import { once } from "node:events";
import { copyFileSync, mkdirSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { afterAll, beforeAll, expect, test } from "vitest";
import { start, waitUntil, type WindowApp } from "./harness";

const execFileAsync = promisify(execFile);

// The harness provides the display and the session bus; the program below runs beside the
// driven one, from a folder of its own.
let app: WindowApp;
let program: ChildProcess;
let window: string;

async function x(tool: "xdotool" | "xprop", ...args: string[]) {
  return (await execFileAsync(tool, args, { env: app.env })).stdout.trim();
}

beforeAll(async () => {
  app = await start();
  const folder = join(app.folder, "plain");
  mkdirSync(folder);
  copyFileSync(app.exePath, join(folder, "zuvo-duzov"));
  program = spawn(join(folder, "zuvo-duzov"), [], { env: app.env, stdio: "ignore" });
  window = await waitUntil("the program's window", async () => {
    const ids = await x("xdotool", "search", "--onlyvisible", "--pid", String(program.pid));
    for (const id of ids.split("\n").filter(Boolean)) {
      if ((await x("xdotool", "getwindowname", id)) === "ZUVO Duzov") return id;
    }
    return undefined;
  });
});

afterAll(async () => {
  if (program && program.exitCode === null) program.kill();
  await app?.stop();
});

test("opens one window titled ZUVO Duzov, 1280 x 800, centred on the screen", async () => {
  const geometry = await x("xdotool", "getwindowgeometry", window);
  expect(geometry).toContain("Geometry: 1280x800");
  const screen = (await x("xdotool", "getdisplaygeometry")).split(" ").map(Number);
  const left = (screen[0]! - 1280) / 2;
  const top = (screen[1]! - 800) / 2;
  expect(geometry).toContain(`Position: ${left},${top}`);
});

test("asks for a minimum size of 900 x 600 and carries its own icon", async () => {
  const hints = await x("xprop", "-id", window, "WM_NORMAL_HINTS");
  expect(hints).toContain("program specified minimum size: 900 by 600");
  // The first two numbers of the icon property are the width and height of its first image.
  const icon = await x(
    "xprop",
    "-id",
    window,
    "-f",
    "_NET_WM_ICON",
    "32c",
    " $0 $1",
    "_NET_WM_ICON",
  );
  const [width, height] = icon.split(" ").slice(-2).map(Number);
  expect(width).toBeGreaterThanOrEqual(16);
  expect(height).toBe(width);
});

test("ends the process when the window is closed", async () => {
  const exited = once(program, "exit");
  await app.closeWindow(window);
  const [code] = (await exited) as [number | null];
  expect(code).toBe(0);
});
