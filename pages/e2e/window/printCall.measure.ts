// Whether a ticket costs more with years stored, for scripts/bench.d/print-call.sh (not part
// of the tests): the time from the click on "Confirm and print ticket" to the page handing
// the ticket to the host (printBridge.ts marks that moment), in the real window, with an
// empty store, 100,000 and 1,000,000 tickets stored. The three windows run side by side and
// take their tickets in turn, each round in another order, so a slow moment of the machine
// falls on all three alike. Prints medians and the ratio to empty; asserts nothing.
//
// Every ticket goes to GTK's "Print to File" (printToFile.ts), and the next one is sold
// only once the host has written it, so no print waits for another.
// Smaller runs: DUZOV_BENCH_MILLION, DUZOV_BENCH_SMALL, DUZOV_BENCH_PRINTS.

import { mkdtempSync, writeFileSync } from "node:fs";
import { rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, test } from "vitest";
import { median, report } from "./benchReport";
import { COUNTER_READY } from "./coldStart";
import { start, type WindowApp } from "./harness";
import { printToFileChoices } from "./printToFile";
import { copyFolder, exeDirOf, prepareFolder, RecordFiller, type FillShape } from "./recordsFill";
import { reachScreen } from "./screenReached";
import { sellOne, type SaleTimes } from "./recordsPage";

const MILLION = Number(process.env.DUZOV_BENCH_MILLION ?? 1_000_000);
const SMALL = Math.min(MILLION, Number(process.env.DUZOV_BENCH_SMALL ?? 100_000));
const PRINTS = Number(process.env.DUZOV_BENCH_PRINTS ?? 15);
const SHAPE: FillShape = {
  perDay: 900,
  today: 300,
  commissionsPerDay: 4,
  expensesPerDay: 3,
  batchRows: 5_000,
};
const GOALS = { ms: 20, ratio: 1.1 };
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
  for (const [name, tickets] of [
    ["empty", 0],
    [count(SMALL), SMALL],
    [count(MILLION), MILLION],
  ] as const) {
    stores.push({ name, tickets, folder: folder(String(tickets)), figures: [] });
  }
  const [empty, small, million] = stores as [Store, Store, Store];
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
  report(
    `print call: stores filled through record_write (${SHAPE.perDay} tickets a past day, ${SHAPE.today} today): ` +
      `${count(SMALL)} tickets in ${s(smallMs)}, ${count(MILLION)} in ${s(smallMs + restMs)}`,
  );

  for (const store of stores) {
    // The ticket printer as the first ticket's dialog would have saved it.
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
      const took = await sellOne(store.app!, store.folder);
      if (round > 0) store.figures.push(took);
    }
  }
  for (const [what, of] of [
    ["Print → print call", (t: SaleTimes) => t.toCall],
    ["Print → printed (the host's answer)", (t: SaleTimes) => t.toPrinted],
  ] as const) {
    const empty = median(stores[0]!.figures.map(of));
    for (const store of stores) {
      const figures = store.figures.map(of);
      const mid = median(figures);
      report(
        `${what}, ${store.name === "empty" ? "empty store" : `${store.name} tickets stored`}: ` +
          `median ${ms(mid)} (min ${ms(Math.min(...figures))}, max ${ms(Math.max(...figures))}; ` +
          `${figures.length} tickets after one unmeasured), ratio to empty ${(mid / empty).toFixed(2)} ` +
          `(goals ≤ ${GOALS.ms} ms, ratio ≤ ${GOALS.ratio})`,
      );
    }
  }
}, 3_600_000);
