// Figures of the record database in the real window, for scripts/bench.d/records.sh (not
// part of the tests): Print to the print call with 100,000 and 1,000,000 tickets stored,
// today's summary and a year's tickets read in the page, cold start with 1,000,000 stored
// against an empty store, and the bytes a ticket takes on the disk. Prints, asserts nothing.
//
// The stores are filled once through the host's batch command (recordsFill.ts); the
// 100,000 store is a copy taken when the newest 100,000 of the 1,000,000 were written.
// Smaller runs: DUZOV_BENCH_MILLION, DUZOV_BENCH_SMALL, DUZOV_BENCH_PRINTS,
// DUZOV_BENCH_STARTS; DUZOV_BENCH_KEEP=1 keeps the filled folders and prints where.

import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, test } from "vitest";
import { ColdStarter, COUNTER_READY, type StartTimes } from "./coldStart";
import { start, type WindowApp } from "./harness";
import { injectInPageStore } from "./inPageBundle";
import { printToFileChoices } from "./printToFile";
import { reachScreen } from "./screenReached";
import {
  BENCH_DEVICE_ID,
  copyFolder,
  databaseBytes,
  exeDirOf,
  hostQuery,
  prepareFolder,
  READ_PAGE_ROWS,
  RecordFiller,
  yearDays,
  type FillShape,
} from "./recordsFill";
import { median, report } from "./benchReport";
import { inPage, printFigures, yearFigures, type SaleTimes, type YearFigures } from "./recordsPage";

const MILLION = Number(process.env.DUZOV_BENCH_MILLION ?? 1_000_000);
const SMALL = Math.min(MILLION, Number(process.env.DUZOV_BENCH_SMALL ?? 100_000));
const PRINTS = Number(process.env.DUZOV_BENCH_PRINTS ?? 20);
const STARTS = Number(process.env.DUZOV_BENCH_STARTS ?? 7);
const SUMMARY_RUNS = 15;
const YEAR_RUNS = 5;
/** Rows a page of record_query, compared for the year's read. */
const PAGE_SIZES = [250, READ_PAGE_ROWS, 2_500, 10_000];
const SHAPE: FillShape = {
  perDay: 900,
  today: 300,
  commissionsPerDay: 4,
  expensesPerDay: 3,
  batchRows: 5_000,
};
/** Goals, printed beside the figures. */
const GOALS = { printMs: 20, summaryMs: 50, yearMs: 1_000, startRatio: 1.1 };

const count = (n: number) => n.toLocaleString("en-US");
const ms = (n: number) => `${n.toFixed(1)} ms`;
const s = (n: number) => `${(n / 1000).toFixed(1)} s`;

let root: string;
/** Empty store: only the device row and the import marker, as after a first start. */
let emptyFolder: string;
let smallFolder: string;
let millionFolder: string;
/** The host's own time for the year's query over the small store, before the window. */
let smallHostQuery: { ms: number; rows: number };

async function timed<T>(work: () => T | Promise<T>): Promise<[T, number]> {
  const began = performance.now();
  const result = await work();
  return [result, performance.now() - began];
}

beforeAll(async () => {
  root = mkdtempSync(join(tmpdir(), "duzov-records-bench-"));
  emptyFolder = join(root, "empty");
  smallFolder = join(root, "small");
  millionFolder = join(root, "million");
  prepareFolder(emptyFolder);
  const empty = new RecordFiller(emptyFolder, SHAPE);
  await empty.writeStartRows();
  await empty.close();

  prepareFolder(millionFolder);
  const filler = new RecordFiller(millionFolder, SHAPE);
  const [, smallMs] = await timed(async () => {
    await filler.writeStartRows();
    await filler.fillTo(SMALL);
    await filler.close();
  });
  const [, copyMs] = await timed(() => copyFolder(millionFolder, smallFolder));
  smallHostQuery = await hostQuery(smallFolder, yearDays(), READ_PAGE_ROWS);
  const [, restMs] = await timed(async () => filler.fillTo(MILLION));
  const stored = await filler.count("transaction");
  await filler.close();
  report(
    `fill through record_write (batches of ${count(SHAPE.batchRows)} rows, ${SHAPE.perDay} tickets a past day, ` +
      `${SHAPE.today} today, ${SHAPE.commissionsPerDay} commissions and ${SHAPE.expensesPerDay} expenses a day): ` +
      `${count(SMALL)} tickets in ${s(smallMs)}, ${count(MILLION)} in ${s(smallMs + restMs)} ` +
      `(${count(Math.round(MILLION / ((smallMs + restMs) / 1000)))} tickets/s, ${filler.batches} batches); ` +
      `copying the ${count(SMALL)} folder ${s(copyMs)}`,
  );
  const bytes = databaseBytes(millionFolder);
  report(
    `bytes on disk per ticket, ${count(MILLION)} stored: ${((bytes.file + bytes.wal) / MILLION).toFixed(0)} ` +
      `(database file ${(bytes.file / 2 ** 20).toFixed(1)} MiB + WAL ${bytes.wal} bytes after the ` +
      `closing checkpoint, over the ticket count; the file also holds serials, commissions, expenses); ` +
      `record_count transaction = ${count(stored)} of ${count(filler.written)} written, ` +
      `${stored === filler.written ? "no write failed" : "COUNTS DIFFER"}`,
  );
}, 1_800_000);

afterAll(async () => {
  if (!root) return;
  if (process.env.DUZOV_BENCH_KEEP) report(`filled folders kept in ${root}`);
  else await rm(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
});

/**
 * The window over a filled folder, on the counter, with the in-page store settled and
 * "Print to File" as its ticket printer, so no print dialog holds the prints up.
 */
async function openWindow(folder: string): Promise<WindowApp> {
  writeFileSync(join(exeDirOf(folder), "printers.json"), printToFileChoices(folder));
  const app = await start({ folder });
  try {
    await reachScreen(app, "the counter", COUNTER_READY, 60_000);
    const device = await injectInPageStore(app);
    if (device !== BENCH_DEVICE_ID) {
      throw new Error(`the in-page store settled on device "${device}", not the filled one`);
    }
    return app;
  } catch (error) {
    await app.stop();
    throw error;
  }
}

function reportPrints(stored: number, sales: SaleTimes[]): void {
  const spread = (figures: number[]) =>
    `median ${ms(median(figures))} (min ${ms(Math.min(...figures))}, max ${ms(Math.max(...figures))})`;
  report(
    `Print → print call (the page hands the ticket to the host), ${count(stored)} tickets stored: ` +
      `${spread(sales.map((t) => t.toCall))}; Print → printed (the host's answer) ` +
      `${spread(sales.map((t) => t.toPrinted))}; ${sales.length} tickets after one unmeasured; ` +
      `goal ≤ ${GOALS.printMs} ms to the print call`,
  );
}

function reportYear(stored: number, year: YearFigures, host: { ms: number; rows: number }): void {
  report(
    `a year's tickets for the reports (getTransactions over ${year.days}), ${count(stored)} stored: ` +
      `median ${ms(median(year.runs))} for ${count(year.rows)} tickets (${year.runs.length} runs after one unmeasured; goal ≤ ${GOALS.yearMs} ms)`,
  );
  const pages = [...year.bridgeMs].map(([rows, took]) => `${count(rows)}: ${ms(took)}`).join(", ");
  report(
    `  where it goes (one pass each, ${count(year.rows)} rows): record_query through the bridge by rows a page ` +
      `(READ_PAGE_ROWS ${count(READ_PAGE_ROWS)}) ${pages}; of which the host itself (the query through ` +
      `duzov-command-pipe before the window, ${count(host.rows)} rows in pages of ${count(READ_PAGE_ROWS)}) ${ms(host.ms)}; ` +
      `decrypt ${ms(year.decryptMs)}; JSON.parse ${ms(year.parseMs)}`,
  );
}

test(`with ${count(SMALL)} tickets stored: Print, and a year read in the page`, async () => {
  const app = await openWindow(smallFolder);
  try {
    reportPrints(SMALL, await printFigures(app, smallFolder, PRINTS));
    reportYear(SMALL, await yearFigures(app, YEAR_RUNS, PAGE_SIZES), smallHostQuery);
  } finally {
    await app.stop();
    rmSync(smallFolder, { recursive: true, force: true });
  }
}, 1_200_000);

test(`with ${count(MILLION)} tickets stored: today's summary, and Print`, async () => {
  const app = await openWindow(millionFolder);
  try {
    const times: number[] = [];
    let last = { tickets: 0, commissions: 0, expenses: 0 };
    // The first run warms up and is not counted.
    for (let run = 0; run <= SUMMARY_RUNS; run += 1) {
      const [took, read] = await inPage<[number, typeof last]>(
        app,
        `const began = performance.now();
         const today = store.localDateString();
         const range = { fromDay: today, toDay: today };
         const [tickets, commissions, expenses] = await Promise.all([
           store.getTransactions(range), store.getCommissions(range), store.getExpenses(range)]);
         store.buildDeductions(commissions, expenses, store.summarise(tickets));
         return [performance.now() - began, { tickets: tickets.length,
           commissions: commissions.length, expenses: expenses.length }];`,
      );
      if (run > 0) times.push(took);
      last = read;
    }
    report(
      `today's summary (today's tickets, commissions, expenses read and summed in the page), ${count(MILLION)} stored: ` +
        `median ${ms(median(times))} for ${last.tickets} tickets, ${last.commissions} commissions, ` +
        `${last.expenses} expenses (${times.length} runs after one unmeasured; goal ≤ ${GOALS.summaryMs} ms)`,
    );
    reportPrints(MILLION, await printFigures(app, millionFolder, PRINTS));
  } finally {
    await app.stop();
  }
}, 1_200_000);

test(`cold start with ${count(MILLION)} tickets stored against an empty store`, async () => {
  const starter = await ColdStarter.launch();
  const runs: Record<"empty" | "million", StartTimes[]> = { empty: [], million: [] };
  try {
    // One start of each first: the system's file cache and the web view's own caches.
    await starter.run(emptyFolder);
    await starter.run(millionFolder);
    for (let run = 0; run < STARTS; run += 1) {
      runs.empty.push(await starter.run(emptyFolder));
      runs.million.push(await starter.run(millionFolder));
    }
    const usable = (list: StartTimes[]) => median(list.map((r) => r.usableMs));
    const session = (list: StartTimes[]) => median(list.map((r) => r.sessionMs));
    const change = usable(runs.million) / usable(runs.empty) - 1;
    report(
      `cold start, exec to the counter usable: empty store median ${ms(usable(runs.empty))}, ` +
        `${count(MILLION)} stored median ${ms(usable(runs.million))} (${change >= 0 ? "+" : ""}${(change * 100).toFixed(1)}%; ` +
        `${STARTS} runs each, alternating, after one unmeasured each; of which the driver's session start ` +
        `${ms(session(runs.empty))} / ${ms(session(runs.million))}; goal within ${((GOALS.startRatio - 1) * 100).toFixed(0)}%)`,
    );
  } finally {
    await starter.stop();
  }
}, 600_000);
