// Figures of an upgrade in the real window, for scripts/bench.d/older-rows.sh (not part of the
// tests): a database of older-format tickets (envelopes under the device passphrase) started by
// this version, which seals every row again under the venue's data key in the background. How
// long the rewrite takes, and the counter's Print (click to the print call) while it goes on
// against after it. Prints, asserts nothing. Smaller: DUZOV_BENCH_OLDER.

import { mkdtempSync, writeFileSync } from "node:fs";
import { rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, test } from "vitest";
import { start, type WindowApp } from "./harness";
import { printToFileChoices } from "./printToFile";
import { exeDirOf, prepareFolder, RecordFiller } from "./recordsFill";
import { median, report } from "./benchReport";
import { sellOne, type SaleTimes } from "./recordsPage";
import { keepRecoveryKey } from "./ticketPrinter";

const OLDER = Number(process.env.DUZOV_BENCH_OLDER ?? 1_000_000);
/** A sale every so often while the rewrite runs, as a busy counter would. */
const SALE_EVERY_MS = 2_000;
const SALES_AFTER = 10;
/** olderRows.ts's OLDER_ROWS_DONE_ID (the page's modules are not loaded here). */
const DONE_MARKER = "older-rows-sealed";

const count = (n: number) => n.toLocaleString("en-US");
const ms = (n: number) => `${n.toFixed(0)} ms`;
const s = (n: number) => `${(n / 1000).toFixed(1)} s`;

const root = mkdtempSync(join(tmpdir(), "duzov-older-rows-bench-"));
let app: WindowApp | undefined;

afterAll(async () => {
  await app?.stop();
  await rm(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
});

async function rewriteDone(window: WindowApp): Promise<boolean> {
  const marker = await window.invoke<string | null>("record_read", {
    kind: "meta",
    id: DONE_MARKER,
  });
  if (!marker.ok) throw new Error(`record_read failed: ${marker.error}`);
  return marker.value !== null;
}

const sleep = (ms: number) => new Promise((resume) => setTimeout(resume, ms));

function describeSales(sales: SaleTimes[]): string {
  if (sales.length === 0) return "none";
  const [toCall, toPrinted] = [sales.map((t) => t.toCall), sales.map((t) => t.toPrinted)];
  return (
    `to the print call median ${ms(median(toCall))}, max ${ms(Math.max(...toCall))}; ` +
    `to printed median ${ms(median(toPrinted))}, max ${ms(Math.max(...toPrinted))} (${sales.length} tickets)`
  );
}

test(`${count(OLDER)} older tickets sealed again under the data key while the counter sells`, async () => {
  const folder = join(root, "older");
  prepareFolder(folder, { dataKey: false });
  writeFileSync(join(exeDirOf(folder), "printers.json"), printToFileChoices(folder));
  const filler = new RecordFiller(folder, {
    perDay: Math.ceil(OLDER / 360),
    today: 20,
    commissionsPerDay: 0,
    expensesPerDay: 0,
    batchRows: 5_000,
    older: true,
  });
  const fillStarted = performance.now();
  await filler.writeStartRows();
  await filler.fillTo(OLDER);
  await filler.close();
  const fillMs = performance.now() - fillStarted;

  app = await start({ folder });
  await keepRecoveryKey(app);
  const began = performance.now();
  const during: SaleTimes[] = [];
  while (!(await rewriteDone(app))) {
    const saleStarted = performance.now();
    during.push(await sellOne(app, folder));
    await sleep(Math.max(0, SALE_EVERY_MS - (performance.now() - saleStarted)));
  }
  const rewriteMs = performance.now() - began;
  const after: SaleTimes[] = [];
  for (let sold = 0; sold < SALES_AFTER; sold += 1) after.push(await sellOne(app, folder));

  report(
    `rewrite of ${count(OLDER)} older tickets under the data key (filled in ${s(fillMs)}): ` +
      `${s(rewriteMs)} from the recovery key's dialog closed to the rewrite's marker ` +
      `(${count(Math.round(OLDER / (rewriteMs / 1000)))} rows/s; polled between sales, so up to one sale late)`,
  );
  report(
    `  Print during the rewrite (a sale every ${s(SALE_EVERY_MS)}): ${describeSales(during)}; ` +
      `after it: ${describeSales(after)}`,
  );
}, 3_600_000);
