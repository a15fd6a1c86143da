// What the records benchmarks time inside the window's page: a sale through the counter's
// own screen up to the print call (the moment the page hands the ticket to the host), and
// a year of tickets read through the injected store (inPageBundle.ts), with where that
// time goes.

import { rmSync } from "node:fs";
import { join } from "node:path";
import { COUNTER_READY } from "./coldStart";
import { waitUntil, type WindowApp } from "./harness";
import { IN_PAGE_STORE } from "./inPageBundle";
import { pdfWhole } from "./ticketPrinter";

const CONFIRM = 'button[aria-label^="Confirm and print ticket"]';
/** printBridge.ts's PRINT_CALL_MARK and PRINT_ANSWER_MARK (the page's modules are not loaded here). */
const PRINT_MARKS = { call: "duzov:print-call", answer: "duzov:print-answer" };

/**
 * The page's clock at each click on the confirmation's Print (a capturing listener, before
 * the dialog's own handler), at each ticket's print call and at the host's answer that it
 * printed (the marks printBridge.ts puts on the page's timeline), in window.__printCalls.
 */
const watchPrintCalls = `
  if (window.__printCalls) return;
  const bench = { clicks: [], calls: [], answers: [] };
  window.__printCalls = bench;
  document.addEventListener("click", (event) => {
    if (event.target instanceof Element && event.target.closest(arguments[0])) bench.clicks.push(performance.now());
  }, true);
  new PerformanceObserver((list) => {
    for (const mark of list.getEntries()) {
      if (mark.detail !== "ticket") continue;
      if (mark.name === arguments[1].call) bench.calls.push(mark.startTime);
      if (mark.name === arguments[1].answer) bench.answers.push(mark.startTime);
    }
  }).observe({ type: "mark" });`;

/** One sale's times from the click on Print, in milliseconds of the page's clock. */
export interface SaleTimes {
  /** To the page handing the ticket to the host. */
  toCall: number;
  /** To the host's answer that the ticket is printed: the whole sale as the operator waits it. */
  toPrinted: number;
}

/**
 * Sells one one-person ticket through the screen (Increase, Generate, Print) in a window
 * whose ticket printer is "Print to File" into `folder` (printToFile.ts); resolves once the
 * host has printed the ticket, so the next sale waits for no print.
 */
export async function sellOne(app: WindowApp, folder: string): Promise<SaleTimes> {
  await app.executeScript(watchPrintCalls, CONFIRM, PRINT_MARKS);
  const pdf = join(folder, "ticket.pdf");
  rmSync(pdf, { force: true });
  const before = await app.executeScript<number>("return window.__printCalls.answers.length;");
  await app.click(await app.waitForElement(COUNTER_READY));
  await app.click(await app.waitForElement('button[aria-label^="Generate and print ticket"]'));
  await app.click(await app.waitForElement(CONFIRM));
  await waitUntil(
    "the host's answer to the ticket's print",
    () =>
      app.executeScript<boolean>(
        "return window.__printCalls.answers.length > arguments[0];",
        before,
      ),
    30_000,
    10,
  );
  await waitUntil(`the printed ticket ${pdf}`, () => pdfWhole(pdf), 30_000, 10);
  const { clicks, calls, answers } = await app.executeScript<Record<string, number[]>>(
    "return window.__printCalls;",
  );
  if (clicks!.length !== calls!.length || calls!.length !== answers!.length) {
    throw new Error(
      `${clicks!.length} clicks on Print, ${calls!.length} print calls, ${answers!.length} answers`,
    );
  }
  const clicked = clicks!.at(-1)!;
  return { toCall: calls!.at(-1)! - clicked, toPrinted: answers!.at(-1)! - clicked };
}

/** One unmeasured sale, then `tickets` measured ones. */
export async function printFigures(
  app: WindowApp,
  folder: string,
  tickets: number,
): Promise<SaleTimes[]> {
  await sellOne(app, folder);
  const figures: SaleTimes[] = [];
  for (let sold = 0; sold < tickets; sold += 1) figures.push(await sellOne(app, folder));
  return figures;
}

/**
 * Why getTransactions read fewer tickets than the rows record_query gave: getTransactions
 * passes over rows that do not open here: sealed under another data key than the filled
 * records' (the window made a key of its own), or older envelopes under a passphrase made
 * from other DUZOV_* build settings than the benchmark runs with.
 */
async function yearMismatch(app: WindowApp, bodies: number, tickets: number): Promise<string> {
  const unopened = await inPage<number>(
    app,
    `const rows = window.__benchBodies;
     return rows.length - (await store.openTickets(rows)).length;`,
  );
  const why =
    unopened > 0
      ? `${unopened} of the rows do not open in the window: it holds another data key than ` +
        "the filled records' (is config/zuvo-duzov/data-key in place?), or was built with other " +
        "DUZOV_* build settings than the benchmark runs with (run make build with the same " +
        "environment)"
      : "every row opens, so getTransactions passed over rows for another reason";
  return `record_query gave ${bodies} rows, getTransactions ${tickets}; ${why}`;
}

export interface YearFigures {
  /** "YYYY-MM-DD to YYYY-MM-DD". */
  days: string;
  rows: number;
  /** Each timed getTransactions over the year. */
  runs: number[];
  /** The record_query pages alone over the same days, by rows per page. */
  bridgeMs: Map<number, number>;
  /** Opening the rows (openTickets, JSON included) of one pass; parseMs is 0 since. */
  decryptMs: number;
  parseMs: number;
}

/**
 * Runs `body` (the statements of an async function over `store`, the injected store,
 * and `args`) in the page; a thrown error comes back as an Error here.
 */
export async function inPage<T>(app: WindowApp, body: string, ...args: unknown[]): Promise<T> {
  const outcome = await app.executeAsyncScript<{ value: T } | { error: string }>(
    `const done = arguments[arguments.length - 1];
     const args = Array.prototype.slice.call(arguments, 0, -1);
     const store = ${IN_PAGE_STORE};
     (async () => { ${body} })().then(
       (value) => done({ value }), (error) => done({ error: String(error) }));`,
    ...args,
  );
  if ("error" in outcome) throw new Error(`in the page: ${outcome.error}`);
  return outcome.value;
}

/** The 365 days up to today, as the page's calendar has them. */
function yearRange(app: WindowApp): Promise<{ fromDay: string; toDay: string }> {
  return inPage(
    app,
    `const now = new Date();
     return {
       fromDay: store.localDateString(new Date(now.getFullYear(), now.getMonth(), now.getDate() - 364)),
       toDay: store.localDateString(now),
     };`,
  );
}

/**
 * getTransactions over the 365 days up to today, timed in the page, then the same
 * read taken apart: the host's record_query pages through the bridge (at each of
 * `pageSizes` rows per page), decrypting the bodies, parsing their JSON. Every part
 * is a call of its own, to stay within the driver's script time.
 */
export async function yearFigures(
  app: WindowApp,
  runs: number,
  pageSizes: number[],
): Promise<YearFigures> {
  // One range for every read, taken once: a run that passes midnight compares the same days.
  const range = await yearRange(app);
  const days = `${range.fromDay} to ${range.toDay}`;
  const times: number[] = [];
  let rows = 0;
  // The first run warms up and is not counted.
  for (let run = 0; run <= runs; run += 1) {
    const [ms, read] = await inPage<[number, number]>(
      app,
      `const [range] = args;
       const began = performance.now();
       const tickets = await store.getTransactions(range);
       return [performance.now() - began, tickets.length];`,
      range,
    );
    if (run > 0) times.push(ms);
    rows = read;
  }
  const bridgeMs = new Map<number, number>();
  for (const limit of pageSizes) {
    const [ms, bodies] = await inPage<[number, number]>(
      app,
      `const [limit, range] = args;
       const bodies = [];
       let cursor = "";
       const began = performance.now();
       for (;;) {
         const page = await store.hostCommands.record_query({ kind: "transaction",
           fromDay: range.fromDay, toDay: range.toDay, cursor, limit: String(limit) });
         for (const row of page.rows) bodies.push({ id: row.id, body: row.body });
         if (page.next === null) break;
         cursor = page.next;
       }
       const ms = performance.now() - began;
       window.__benchBodies = bodies;
       return [ms, bodies.length];`,
      limit,
      range,
    );
    if (bodies !== rows) throw new Error(await yearMismatch(app, bodies, rows));
    bridgeMs.set(limit, ms);
  }
  const [decryptMs, parseMs] = await inPage<[number, number]>(
    app,
    `const bodies = window.__benchBodies;
     delete window.__benchBodies;
     const began = performance.now();
     const opened = await store.openTickets(bodies);
     const decryptMs = performance.now() - began;
     if (opened.length !== bodies.length) {
       throw new Error(opened.length + " rows opened of " + bodies.length);
     }
     return [decryptMs, 0];`,
  );
  return { days, rows, runs: times, bridgeMs, decryptMs, parseMs };
}
