// Figures of the counter's day in the real window, for scripts/bench.d/counter-day.sh (not
// part of the tests): with a full day stored (2,000 tickets, 200 commissions and 200
// expenses of today), the time from a ticket's commit (the store's change event after its
// write) to the day summary showing it: its Tickets tile changed in the page, and the
// frame after that. Prints, asserts nothing.

import { mkdtempSync } from "node:fs";
import { rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, test } from "vitest";
import { COUNTER_READY } from "./coldStart";
import { start, waitUntil, type WindowApp } from "./harness";
import { prepareFolder, RecordFiller, type FillShape } from "./recordsFill";
import { injectInPageStore } from "./inPageBundle";
import { median, report } from "./benchReport";
import { inPage } from "./recordsPage";

const TICKETS = Number(process.env.DUZOV_BENCH_DAY_TICKETS ?? 2_000);
const ENTRIES = Number(process.env.DUZOV_BENCH_DAY_ENTRIES ?? 200);
const RUNS = Number(process.env.DUZOV_BENCH_DAY_RUNS ?? 15);
const SHAPE: FillShape = {
  perDay: 0,
  today: TICKETS,
  commissionsPerDay: ENTRIES,
  expensesPerDay: ENTRIES,
  batchRows: 5_000,
};

const count = (n: number) => n.toLocaleString("en-US");
const ms = (n: number) => `${n.toFixed(1)} ms`;

/**
 * In the page: the moment of each ticket's change event, and the moments the summary's
 * Tickets tile first read the new count (DOM) and the frame after it (painted).
 */
const watchSummary = `
  if (window.__dayBench) return;
  const bench = { commits: [], shown: [], painted: [] };
  window.__dayBench = bench;
  window.addEventListener("zq-storage-change", (event) => {
    if (event.detail && event.detail.key === "transaction") bench.commits.push(performance.now());
  });
  const tile = () => document.querySelector(".day-tile dd");
  let last = tile() ? tile().textContent : "";
  new MutationObserver(() => {
    const now = performance.now();
    const text = tile() ? tile().textContent : "";
    if (text === last) return;
    last = text;
    bench.shown.push(now);
    requestAnimationFrame(() => requestAnimationFrame(() => bench.painted.push(performance.now())));
  }).observe(document.querySelector(".day-summary"), { subtree: true, childList: true, characterData: true });
`;

let root: string;
let app: WindowApp | undefined;

beforeAll(async () => {
  root = mkdtempSync(join(tmpdir(), "duzov-counter-day-bench-"));
  prepareFolder(root);
  const filler = new RecordFiller(root, SHAPE);
  await filler.writeStartRows();
  await filler.fillTo(TICKETS);
  await filler.close();
}, 600_000);

afterAll(async () => {
  await app?.stop();
  if (root) await rm(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
});

test(`a ticket's commit to the day summary, ${count(TICKETS)} tickets stored today`, async () => {
  app = await start({ folder: root });
  await app.waitForElement(COUNTER_READY, 60_000);
  const tile = () =>
    app!.executeScript<string>(`return document.querySelector(".day-tile dd")?.textContent ?? "";`);
  await waitUntil(
    "the summary to count the stored day",
    async () => (await tile()) === String(TICKETS),
    60_000,
  );
  await app.executeScript(watchSummary);

  // The first ticket warms up and is not counted.
  for (let issued = 0; issued <= RUNS; issued += 1) {
    await app.click(await app.waitForElement(COUNTER_READY));
    await app.click(await app.waitForElement('button[aria-label^="Generate and print ticket"]'));
    await app.click(await app.waitForElement('button[aria-label^="Confirm and print ticket"]'));
    await waitUntil(
      "the summary to show the ticket",
      async () => (await tile()) === String(TICKETS + issued + 1),
      60_000,
      10,
    );
    await waitUntil("the frame after it", () =>
      app!.executeScript<boolean>(
        "return window.__dayBench.painted.length > arguments[0];",
        issued,
      ),
    );
  }
  const { commits, shown, painted } = await app.executeScript<{
    commits: number[];
    shown: number[];
    painted: number[];
  }>("return window.__dayBench;");
  const toShown = shown.slice(1).map((at, i) => at - commits[i + 1]!);
  const toPainted = painted.slice(1).map((at, i) => at - commits[i + 1]!);
  report(
    `day summary after a ticket's commit, ${count(TICKETS)} tickets, ${ENTRIES} commissions and ${ENTRIES} expenses ` +
      `stored today: median ${ms(median(toShown))} to the Tickets tile (min ${ms(Math.min(...toShown))}, ` +
      `max ${ms(Math.max(...toShown))}), median ${ms(median(toPainted))} to the frame after it ` +
      `(${toShown.length} tickets after one unmeasured)`,
  );

  // For comparison: a whole read of today's records, as at start, on Refresh or on a new day.
  await injectInPageStore(app);
  const reads: number[] = [];
  for (let run = 0; run <= 6; run += 1) {
    const took = await inPage<number>(
      app,
      `const began = performance.now();
       const today = store.localDateString();
       const range = { fromDay: today, toDay: today };
       const [tickets, commissions, expenses] = await Promise.all([
         store.getTransactions(range), store.getCommissions(range), store.getExpenses(range)]);
       store.buildDeductions(commissions, expenses, store.summarise(tickets));
       return performance.now() - began;`,
    );
    if (run > 0) reads.push(took);
  }
  report(
    `  for comparison, a whole read of today's records, summed (at start, on Refresh, on a new day): median ${ms(median(reads))} (${reads.length} reads after one unmeasured)`,
  );
}, 900_000);
