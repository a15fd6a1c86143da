// Whether a ticket costs more with years stored, for scripts/bench.d/print-call.sh (not part
// of the tests): the time from the click on "Confirm and print ticket" to the page handing
// the ticket to the host (printBridge.ts marks that moment), and on to the host's answer that
// it printed, in the real window, with an empty store, 100,000 and 1,000,000 tickets stored.
// The windows run side by side and take their tickets in turn, each round in another order,
// so a slow moment of the machine falls on all alike. Prints medians and the ratio to empty; asserts nothing.
//
// A fourth window holds the 1,000,000 as just restored from a backup: without the marker that
// no older row is left, so it pages through every row for older ones while it sells.
//
// Every ticket goes to GTK's "Print to File" (printToFile.ts), and the next one is sold
// only once the host has written it, so no print waits for another. Between two sales the run
// lets the machine settle (DUZOV_BENCH_SETTLE_MS, 400 ms): the window that sold last still
// draws its banner and reads its panels again for a moment, which at a counter happens between
// two parties, not inside the next sale; with no pause that work fell on the next window's
// sale, on two cores.
// Smaller runs: DUZOV_BENCH_MILLION, DUZOV_BENCH_SMALL, DUZOV_BENCH_PRINTS.

import { mkdtempSync, writeFileSync } from "node:fs";
import { rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, test } from "vitest";
import { median, report } from "./benchReport";
import { treeCpuMs } from "./processMemory";
import { COUNTER_READY } from "./coldStart";
import { start, type WindowApp } from "./harness";
import { printToFileChoices } from "./printToFile";
import { copyFolder, exeDirOf, prepareFolder, RecordFiller, type FillShape } from "./recordsFill";
import { reachScreen } from "./screenReached";
import { injectInPageStore } from "./inPageBundle";
import { inPage, sellOne, type SaleTimes } from "./recordsPage";

const MILLION = Number(process.env.DUZOV_BENCH_MILLION ?? 1_000_000);
const SMALL = Math.min(MILLION, Number(process.env.DUZOV_BENCH_SMALL ?? 100_000));
const PRINTS = Number(process.env.DUZOV_BENCH_PRINTS ?? 15);
const SETTLE_MS = Number(process.env.DUZOV_BENCH_SETTLE_MS ?? 400);
const SHAPE: FillShape = {
  perDay: 900,
  today: 300,
  commissionsPerDay: 4,
  expensesPerDay: 3,
  batchRows: 5_000,
};
const GOALS = { ms: 20, ratio: 1.1 };
/** Round trips of each kind timed in every window, after the sales. */
const WAITS = 20;
const count = (n: number) => n.toLocaleString("en-US");
const ms = (n: number) => `${n.toFixed(1)} ms`;
const s = (n: number) => `${(n / 1000).toFixed(1)} s`;

interface Store {
  name: string;
  tickets: number;
  folder: string;
  app?: WindowApp;
  /** Each measured ticket's times from the click on Print. */
  figures: SaleTimes[];
}

let root: string;
const stores: Store[] = [];

async function timed(work: () => Promise<void>): Promise<number> {
  const began = performance.now();
  await work();
  return performance.now() - began;
}

beforeAll(async () => {
  root = mkdtempSync(join(tmpdir(), "duzov-print-call-bench-"));
  const folder = (name: string) => join(root, name);
  for (const [name, tickets, place] of [
    ["empty", 0, "empty"],
    [`${count(SMALL)} tickets stored`, SMALL, "small"],
    [`${count(MILLION)} tickets stored`, MILLION, "million"],
    [`${count(MILLION)} tickets just restored`, MILLION, "restored"],
  ] as const) {
    stores.push({ name, tickets, folder: folder(place), figures: [] });
  }
  const [empty, small, million, restored] = stores as [Store, Store, Store, Store];
  prepareFolder(empty.folder);
  const none = new RecordFiller(empty.folder, SHAPE);
  await none.writeStartRows();
  await none.close();

  prepareFolder(million.folder);
  const filler = new RecordFiller(million.folder, SHAPE);
  const smallMs = await timed(async () => {
    await filler.writeStartRows();
    await filler.fillTo(SMALL);
    await filler.close();
  });
  copyFolder(million.folder, small.folder);
  const restMs = await timed(async () => {
    await filler.fillTo(MILLION);
    await filler.close();
  });
  copyFolder(million.folder, restored.folder);
  const restore = new RecordFiller(restored.folder, SHAPE);
  await restore.forgetOlderRowsDone();
  await restore.close();
  report(
    `print call: stores filled through record_write (${SHAPE.perDay} tickets a past day, ${SHAPE.today} today): ` +
      `${count(SMALL)} tickets in ${s(smallMs)}, ${count(MILLION)} in ${s(smallMs + restMs)}`,
  );

  for (const store of stores) {
    // The ticket printer as the first ticket's dialog would have saved it. The restored store
    // starts last, so that its look through every row falls on the measured tickets.
    writeFileSync(join(exeDirOf(store.folder), "printers.json"), printToFileChoices(store.folder));
    const app = await start({ folder: store.folder });
    store.app = app;
    await reachScreen(app, `the counter over the ${store.name} store`, COUNTER_READY, 60_000);
  }
}, 3_600_000);

afterAll(async () => {
  for (const store of stores) await store.app?.stop();
  if (root) await rm(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
});

test("Print to the print call, empty against 100,000 and 1,000,000 stored", async () => {
  // Round 0 warms each window up and is not counted.
  for (let round = 0; round <= PRINTS; round += 1) {
    for (let k = 0; k < stores.length; k += 1) {
      const store = stores[(round + k) % stores.length]!;
      await new Promise((settled) => setTimeout(settled, SETTLE_MS));
      const took = await sellOne(store.app!, store.folder);
      if (round > 0) store.figures.push(took);
    }
  }
  // What a window costs while nobody sells: a counter's program stands open all day beside
  // everything else the computer does.
  const IDLE_MS = Number(process.env.DUZOV_BENCH_IDLE_MS ?? 20_000);
  const before = stores.map((store) => treeCpuMs(store.app!.pid()!));
  await new Promise((idle) => setTimeout(idle, IDLE_MS));
  const idle = stores.map((store, k) => treeCpuMs(store.app!.pid()!) - before[k]!);
  report(
    `processor time of each window's processes over ${IDLE_MS / 1000} s with no sale: ` +
      stores.map((store, k) => `${store.name} ${idle[k]} ms`).join(", "),
  );
  // The printed document's own time (the PDF that "Print to File" writes) is no part of the
  // goal in milliseconds, only of the ratio.
  for (const [what, of, goals] of [
    ["Print → print call", (t: SaleTimes) => t.toCall, `≤ ${GOALS.ms} ms, ratio ≤ ${GOALS.ratio}`],
    [
      "Print → printed (the host's answer)",
      (t: SaleTimes) => t.toPrinted,
      `ratio ≤ ${GOALS.ratio}`,
    ],
  ] as const) {
    const empty = median(stores[0]!.figures.map(of));
    for (const store of stores) {
      const figures = store.figures.map(of);
      const mid = median(figures);
      report(
        `${what}, ${store.name === "empty" ? "empty store" : store.name}: ` +
          `median ${ms(mid)} (min ${ms(Math.min(...figures))}, max ${ms(Math.max(...figures))}; ` +
          `${figures.length} tickets after one unmeasured, ${SETTLE_MS} ms between sales), ` +
          `ratio to empty ${(mid / empty).toFixed(2)} ` +
          `(goals ${goals})`,
      );
    }
  }

  // Where a sale's time goes: it waits on the host for its reads (a close, a serial and a
  // total, side by side) and once for its write, which is on the disk before it answers.
  for (const store of stores) {
    await injectInPageStore(store.app!);
    const [read, write] = await inPage<[number, number]>(
      store.app!,
      `const [waits] = args;
       const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
       const serial = store.localDateString(new Date()).replaceAll("-", "");
       const reads = [];
       const writes = [];
       for (let n = 0; n < waits; n += 1) {
         let began = performance.now();
         await store.hostCommands.record_read({ kind: "serial", id: serial });
         reads.push(performance.now() - began);
         const batch = JSON.stringify([{ op: "put", kind: "meta", id: "bench-probe",
           day: "", created: "", body: "cHJvYmU=" }]);
         began = performance.now();
         await store.hostCommands.record_write({ batch });
         writes.push(performance.now() - began);
       }
       await store.hostCommands.record_write({ batch: JSON.stringify([
         { op: "delete", kind: "meta", id: "bench-probe" }]) });
       return [median(reads), median(writes)];`,
      WAITS,
    );
    report(
      `  where it goes, ${store.name === "empty" ? "empty store" : store.name}: a read through the ` +
        `bridge (record_read of today's serial) median ${ms(read)}, a one-row write on the disk ` +
        `(record_write) median ${ms(write)} (${WAITS} each, after the sales)`,
    );
  }
}, 3_600_000);
