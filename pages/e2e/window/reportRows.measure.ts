// Figures of opening a year's tickets for a report in the real window, for
// scripts/bench.d/report-rows.sh (not part of the tests): the rows a report's worker is
// handed (ticketRowPages, the host opening each row sealed under the venue's key) and
// opened there (openTickets), against the host handing the rows sealed and the page's
// Web Crypto opening them; and the year's read of the Reports tab. Prints, asserts nothing.
// Smaller: DUZOV_BENCH_YEAR.

import { mkdtempSync, writeFileSync } from "node:fs";
import { rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, test } from "vitest";
import { COUNTER_READY } from "./coldStart";
import { start, type WindowApp } from "./harness";
import { injectInPageStore } from "./inPageBundle";
import { printToFileChoices } from "./printToFile";
import { reachScreen } from "./screenReached";
import { exeDirOf, prepareFolder, RecordFiller, type FillShape } from "./recordsFill";
import { median, report } from "./benchReport";
import { inPage } from "./recordsPage";

const YEAR = Number(process.env.DUZOV_BENCH_YEAR ?? 100_000);
const RUNS = 5;
/** Rows a batch, as the report's job asks the store for them. */
const BATCH_ROWS = 2_000;
const SHAPE: FillShape = {
  perDay: Math.ceil(YEAR / 360),
  today: 50,
  commissionsPerDay: 0,
  expensesPerDay: 0,
  batchRows: 5_000,
};
const GOAL_MS = 500;

const count = (n: number) => n.toLocaleString("en-US");
const ms = (n: number) => `${n.toFixed(0)} ms`;

let root: string;
let folder: string;

beforeAll(async () => {
  root = mkdtempSync(join(tmpdir(), "duzov-report-rows-bench-"));
  folder = join(root, "year");
  prepareFolder(folder);
  const filler = new RecordFiller(folder, SHAPE);
  await filler.writeStartRows();
  await filler.fillTo(YEAR);
  await filler.close();
}, 900_000);

afterAll(async () => {
  if (root) await rm(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
});

/** The 365 days up to today, as the page's calendar has them. */
const YEAR_RANGE = `
  const now = new Date();
  const range = {
    fromDay: store.localDateString(new Date(now.getFullYear(), now.getMonth(), now.getDate() - 364)),
    toDay: store.localDateString(now),
  };`;

interface Pass {
  /** The rows' pages through the bridge. */
  rowsMs: number;
  /** Opening them into tickets (JSON, and the decryption of rows that came sealed). */
  openMs: number;
  tickets: number;
}

/** One pass over the year's rows a batch at a time, as a report reads them. */
function pass(app: WindowApp, opened: boolean): Promise<Pass> {
  return inPage<Pass>(
    app,
    `${YEAR_RANGE}
     const [opened, limit] = args;
     let rowsMs = 0, openMs = 0, tickets = 0, cursor = "";
     async function* sealedPages() {
       for (;;) {
         const page = await store.hostCommands.record_query({ kind: "transaction",
           fromDay: range.fromDay, toDay: range.toDay, cursor, limit: String(limit) });
         yield page.rows.map((row) => ({ id: row.id, body: row.body }));
         if (page.next === null) return;
         cursor = page.next;
       }
     }
     const pages = opened ? store.ticketRowPages(range, limit) : sealedPages();
     for (;;) {
       let began = performance.now();
       const next = await pages.next();
       rowsMs += performance.now() - began;
       if (next.done) break;
       began = performance.now();
       tickets += (await store.openTickets(next.value)).length;
       openMs += performance.now() - began;
     }
     return { rowsMs, openMs, tickets };`,
    opened,
    BATCH_ROWS,
  );
}

function reportPasses(what: string, passes: Pass[]): void {
  const total = passes.map((p) => p.rowsMs + p.openMs);
  report(
    `${what}: median ${ms(median(total))} for ${count(passes[0]?.tickets ?? 0)} tickets ` +
      `(rows through the bridge ${ms(median(passes.map((p) => p.rowsMs)))}, opening ` +
      `${ms(median(passes.map((p) => p.openMs)))}; ${passes.length} runs after one unmeasured; ` +
      `goal ≤ ${ms(GOAL_MS)})`,
  );
}

test(`a year's tickets opened for a report, ${count(YEAR)} stored`, async () => {
  writeFileSync(join(exeDirOf(folder), "printers.json"), printToFileChoices(folder));
  const app = await start({ folder });
  try {
    await reachScreen(app, "the counter", COUNTER_READY, 60_000);
    await injectInPageStore(app);
    const opened: Pass[] = [];
    const sealed: Pass[] = [];
    const read: number[] = [];
    // The first round warms up and is not counted.
    for (let run = 0; run <= RUNS; run += 1) {
      const byHost = await pass(app, true);
      const byPage = await pass(app, false);
      const [took] = await inPage<[number, number]>(
        app,
        `${YEAR_RANGE}
         const began = performance.now();
         const tickets = await store.getTransactions(range);
         return [performance.now() - began, tickets.length];`,
      );
      if (byHost.tickets !== byPage.tickets) {
        throw new Error(
          `${byHost.tickets} tickets opened by the host, ${byPage.tickets} by the page`,
        );
      }
      if (run === 0) continue;
      opened.push(byHost);
      sealed.push(byPage);
      read.push(took);
    }
    reportPasses(
      "a year's tickets for a report, opened by the host (as the worker gets them)",
      opened,
    );
    reportPasses("  the same rows sealed, opened by the page's Web Crypto (before)", sealed);
    report(
      `a year's tickets read for the Reports tab (getTransactions): median ${ms(median(read))}`,
    );
  } finally {
    await app.stop();
  }
}, 1_200_000);
