// Figures of the real window for scripts/bench.d/window.sh (not part of the tests):
// cold start, peak memory of the UI process, and the bridge's round trip.

import { spawn } from "node:child_process";
import { closeSync, copyFileSync, mkdirSync, openSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, test } from "vitest";
import { median, report } from "./benchReport";
import { start, waitUntil, type WindowApp } from "./harness";

const RUNS = 7;
const CALLS = 100;
const BATCHES = 9;

let app: WindowApp;

beforeAll(async () => {
  app = await start();
});

afterAll(async () => {
  await app?.stop();
});

function peakResidentKiB(pid: number): number {
  const status = readFileSync(`/proc/${pid}/status`, "utf8");
  return Number(/VmHWM:\s+(\d+) kB/.exec(status)?.[1] ?? NaN);
}

interface StartRun {
  loadedMs: number;
  firstCallMs: number | undefined;
  peakKiB: number;
}

const msOfDay = (hours: number, minutes: number, seconds: number, ms: number) =>
  ((hours * 60 + minutes) * 60 + seconds) * 1000 + ms;

/** The moment of a GLib debug line ("HH:MM:SS.mmm: <text>") after `startedAt`, in ms. */
function lineTime(log: string, text: string, startedAt: Date): number | undefined {
  const line = log.split("\n").find((l) => l.includes(text));
  const match = line && /(\d\d):(\d\d):(\d\d)\.(\d\d\d): /.exec(line);
  if (!match) return undefined;
  const [hours, minutes, seconds, ms] = match.slice(1).map(Number) as [
    number,
    number,
    number,
    number,
  ];
  const start = msOfDay(
    startedAt.getHours(),
    startedAt.getMinutes(),
    startedAt.getSeconds(),
    startedAt.getMilliseconds(),
  );
  const elapsed = msOfDay(hours, minutes, seconds, ms) - start;
  return elapsed < 0 ? elapsed + 86_400_000 : elapsed;
}

/**
 * Starts the plain program once and reads the times of the debug lines GLib writes to its
 * standard output on the way up.
 */
async function coldStart(exe: string, logFile: string): Promise<StartRun> {
  const log = openSync(logFile, "w");
  const startedAt = new Date();
  const program = spawn(exe, [], {
    env: { ...app.env, G_MESSAGES_DEBUG: "zuvo-duzov" },
    stdio: ["ignore", log, "ignore"],
  });
  closeSync(log);
  const exited = new Promise((done) => program.once("exit", done));
  const read = () => readFileSync(logFile, "utf8");
  await waitUntil("the page to load", () => read().includes(": page loaded "), 20_000, 20);
  // Pages that call no command at start: the load alone ends the wait.
  await waitUntil(
    "the page's first host call",
    () => read().includes(": command "),
    3_000,
    20,
  ).catch(() => undefined);
  await new Promise((done) => setTimeout(done, 1_500));
  const peakKiB = peakResidentKiB(program.pid!);
  program.kill("SIGTERM");
  await exited;
  const text = read();
  return {
    loadedMs: lineTime(text, ": page loaded ", startedAt)!,
    firstCallMs: lineTime(text, ": command ", startedAt),
    peakKiB,
  };
}

test("window figures", async () => {
  // The page's clock is coarse (whole milliseconds), so calls are timed in batches.
  const batchMeans = await app.executeAsyncScript<number[]>(
    `const [batches, count, done] = arguments;
     (async () => {
       const means = [];
       for (let b = 0; b < batches; b += 1) {
         const began = performance.now();
         for (let i = 0; i < count; i += 1) {
           await window.__DUZOV_HOST__.invoke("paths_configured");
         }
         means.push((performance.now() - began) / count);
       }
       return means;
     })().then(done);`,
    BATCHES,
    CALLS,
  );

  const folder = join(app.folder, "plain");
  mkdirSync(folder);
  const exe = join(folder, "zuvo-duzov");
  copyFileSync(app.exePath, exe);
  const runs: StartRun[] = [];
  for (let i = 0; i < RUNS; i += 1) runs.push(await coldStart(exe, join(folder, "start.log")));

  const calls = runs.map((run) => run.firstCallMs).filter((ms): ms is number => ms !== undefined);
  const lines = [
    `cold start, exec to page loaded: median ${median(runs.map((r) => r.loadedMs)).toFixed(0)} ms (${RUNS} runs)`,
    calls.length
      ? `cold start, exec to the page's first host call: median ${median(calls).toFixed(0)} ms (${calls.length} runs)`
      : "cold start, exec to the page's first host call: the pages made no call at start",
    `peak resident memory of the UI process: median ${(median(runs.map((r) => r.peakKiB)) / 1024).toFixed(1)} MiB (VmHWM, 1.5 s after start)`,
    `bridge round trip, paths_configured: median ${median(batchMeans).toFixed(3)} ms per call (${BATCHES} batches of ${CALLS} sequential calls)`,
  ];
  for (const line of lines) report(line);
});
