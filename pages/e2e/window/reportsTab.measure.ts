// Figures of the Reports tab in the real window, for scripts/bench.d/reports-tab.sh (not
// part of the tests): with a year of 100,000 tickets stored, the first paint of "This
// Year" (the first time, when the day totals are worked out and stored, then as usual),
// the year's PDF (written by the host) and workbook (press to file saved, and the peak memory
// of the program's processes), a month's PDF, and a sale at the counter (Print to the ticket
// shown as recorded) with and without the year's PDF being written meanwhile.
// Prints, asserts nothing. Smaller: DUZOV_BENCH_YEAR=20000.

import { existsSync, mkdtempSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, test } from "vitest";
import { goToAdmin, goToCounter, openTab, waitForText } from "./adminSteps";
import { waitUntil, type WindowApp } from "./harness";
import { peakDuring, treeMiB } from "./processMemory";
import { median, report } from "./benchReport";
import { exportYear, fillYear, openFilled, saleMs, yearPaintMs } from "./yearReport";

const TICKETS = Number(process.env.DUZOV_BENCH_YEAR ?? 100_000);
const PAINTS = 7;
const SALES = 7;

const count = (n: number) => n.toLocaleString("en-US");
const ms = (n: number) => `${n.toFixed(0)} ms`;

let root: string;
let app: WindowApp;

beforeAll(async () => {
  root = mkdtempSync(join(tmpdir(), "duzov-reports-bench-"));
  const began = performance.now();
  await fillYear(join(root, "year"), TICKETS);
  report(`filled ${count(TICKETS)} tickets over a year in ${ms(performance.now() - began)}`);
  app = await openFilled(join(root, "year"));
}, 1_800_000);

afterAll(async () => {
  await app?.stop();
  if (root) rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
});

test(`Reports tab, ${count(TICKETS)} tickets in a year: first paint, PDF, workbook, Print meanwhile`, async () => {
  const pid = app.pid()!;
  // The first reading works the day totals out, longer than a page script may run: timed from here.
  const began = performance.now();
  await app.executeScript(
    `[...document.querySelectorAll(".filter-pill")].find((b) => b.textContent === "This Year").click();`,
  );
  await waitUntil(
    "the year's first paint",
    () =>
      app.executeScript<boolean>(
        `return /^Monthly Analysis/.test(document.getElementById("report-breakdown-title")?.textContent ?? "");`,
      ),
    900_000,
    50,
  );
  const first = performance.now() - began;
  const paints: number[] = [];
  for (let run = 0; run < PAINTS; run++) paints.push(await yearPaintMs(app));
  report(
    `"This Year" first paint: ${ms(first)} the first time (day totals worked out from the tickets and stored), ` +
      `then median ${ms(median(paints))} (min ${ms(Math.min(...paints))}, max ${ms(Math.max(...paints))}, ${PAINTS} runs; goal ≤ 1000 ms)`,
  );

  // The visitors per hour count the whole year behind the first paint; an export pressed before
  // they are drawn shares the processor with that count, so it is pressed after.
  const tallyBegan = performance.now();
  await waitUntil(
    "the year's visitors per hour",
    async () =>
      (
        await app.findElements(
          'section[aria-labelledby="report-visitors-title"][aria-busy="false"]',
        )
      ).length > 0
        ? true
        : undefined,
    300_000,
    50,
  );
  report(
    `the year's visitors per hour drawn ${ms(performance.now() - tallyBegan)} after the last paint`,
  );

  for (const format of ["pdf", "xlsx"] as const) {
    const target = join(app.folder, `year.${format}`);
    const {
      result: times,
      peakMiB,
      beforeMiB,
    } = await peakDuring(pid, () => exportYear(app, format, target));
    report(
      `a year's ${format.toUpperCase()} (${format === "pdf" ? "host" : "worker"}, press to file saved, the Save dialog answered by automation): ${ms(times.wholeMs)}, ` +
        `the program's part ${ms(times.wholeMs - times.dialogMs)} (press to the dialog seen ${ms(times.toDialogMs)}, ` +
        `the dialog seen closed to saved ${ms(times.afterDialogMs)}; the automation typing the path ${ms(times.dialogMs)}), ` +
        `program's processes ${beforeMiB.toFixed(0)} MiB before, peak ${peakMiB.toFixed(0)} MiB, ` +
        `file ${(statSync(target).size / 2 ** 20).toFixed(1)} MiB`,
    );
  }

  // A month of the same store: the pill, then the month's first paint, then its PDF.
  await app.executeScript(
    `[...document.querySelectorAll(".filter-pill")].find((b) => b.textContent === "This Month").click();`,
  );
  await waitForText(app, "#report-breakdown-title", /^(Daily Analysis|Day Summary)/i, 300_000);
  const monthRuns: number[] = [];
  const monthOwn: number[] = [];
  const monthToDialog: number[] = [];
  const monthAfterDialog: number[] = [];
  let monthPeak = 0;
  let monthBefore = 0;
  for (let run = 0; run < 3; run++) {
    const target = join(app.folder, `month-${run}.pdf`);
    const {
      result: times,
      peakMiB,
      beforeMiB,
    } = await peakDuring(pid, () => exportYear(app, "pdf", target));
    monthRuns.push(times.wholeMs);
    monthOwn.push(times.wholeMs - times.dialogMs);
    monthToDialog.push(times.toDialogMs);
    monthAfterDialog.push(times.afterDialogMs);
    monthPeak = Math.max(monthPeak, peakMiB);
    monthBefore = beforeMiB;
  }
  report(
    `a month's PDF (host, press to file saved, the Save dialog answered by automation): ` +
      `median ${ms(median(monthRuns))} (min ${ms(Math.min(...monthRuns))}, 3 runs), ` +
      `the program's part median ${ms(median(monthOwn))} (without the automation typing the path: ` +
      `press to the dialog seen ${ms(median(monthToDialog))}, the dialog seen closed to saved ${ms(median(monthAfterDialog))}), ` +
      `program's processes ${monthBefore.toFixed(0)} MiB before, peak ${monthPeak.toFixed(0)} MiB`,
  );

  const figures = (list: number[]) =>
    `median ${ms(median(list))} (min ${ms(Math.min(...list))}, max ${ms(Math.max(...list))}, ${list.length} tickets)`;
  await goToCounter(app);
  await saleMs(app); // unmeasured: the first sale may ask for a printer
  const alone: number[] = [];
  for (let run = 0; run < SALES; run++) alone.push(await saleMs(app));
  report(
    `a sale at the counter, Print to the ticket shown as recorded, nothing building: ${figures(alone)}`,
  );
  // The console opens on its first tab and "Today" again: back to the year.
  await goToAdmin(app);
  await openTab(app, "reports");
  await app.waitForElement(".filter-pill", 30_000);
  await yearPaintMs(app);
  await app.click(await app.waitForElement(".report-export-pdf"));
  await waitForText(app, ".export-progress-text", /^Building the PDF/);
  // The host asks where to save before it writes: answered first, so the sales below meet
  // the document being written.
  await app.answerFileDialog(join(app.folder, "meanwhile.pdf"), 300_000);
  await goToCounter(app);
  const meanwhile: number[] = [];
  for (let run = 0; run < SALES; run++) meanwhile.push(await saleMs(app));
  const stillWriting = !existsSync(join(app.folder, "meanwhile.pdf"));
  report(
    `the same while the year's PDF is written: ${figures(meanwhile)}` +
      `${stillWriting ? " (still writing when the last sale was shown)" : " (the PDF was done before the last sale)"}; ` +
      `memory now ${treeMiB(pid).toFixed(0)} MiB`,
  );
  await goToAdmin(app);
  await waitUntil("the export to end", async () =>
    (await app.findElements(".export-progress")).length === 0 ? true : undefined,
  );
}, 1_800_000);
