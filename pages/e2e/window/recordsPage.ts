// What the records benchmark times inside the window's page: Print through the counter's
// own screen up to the frame's print call, and a year of tickets read through the
// injected store (inPageBundle.ts), with where that time goes.

import { COUNTER_READY } from "./coldStart";
import { waitUntil, type WindowApp } from "./harness";
import { IN_PAGE_STORE } from "./inPageBundle";
import { watchTicketPrint } from "./ticketPrint";

const CONFIRM = 'button[aria-label^="Confirm and print ticket"]';

/**
 * The page's clock at each click on the confirm dialog's Print (a capturing listener,
 * before the dialog's own handler) and at each ticket frame's arrival, where the print
 * starts, in window.__benchClicks / __benchPrints.
 */
const watchPrinting =
  `
  if (window.__benchPrints) return;
  window.__benchClicks = [];
  window.__benchPrints = [];
  document.addEventListener("click", (event) => {
    if (event.target instanceof Element && event.target.closest(arguments[0])) {
      window.__benchClicks.push(performance.now());
    }
  }, true);
` + watchTicketPrint("() => window.__benchPrints.push(performance.now())");

/**
 * Issues one unmeasured ticket, then `tickets` measured ones through the screen (one
 * person, Generate, Print); each figure is click-to-print-call less the fixed wait.
 */
export async function printFigures(
  app: WindowApp,
  tickets: number,
  fixedWaitMs: number,
): Promise<number[]> {
  await app.executeScript(watchPrinting, CONFIRM);
  for (let issued = 0; issued <= tickets; issued += 1) {
    await app.click(await app.waitForElement(COUNTER_READY));
    await app.click(await app.waitForElement('button[aria-label^="Generate and print ticket"]'));
    await app.click(await app.waitForElement(CONFIRM));
    await waitUntil(
      "the ticket's print call",
      () =>
        app.executeScript<boolean>("return window.__benchPrints.length > arguments[0];", issued),
      30_000,
      25,
    );
  }
  const [clicks, prints] = await app.executeScript<[number[], number[]]>(
    "return [window.__benchClicks, window.__benchPrints];",
  );
  if (clicks.length !== prints.length) {
    throw new Error(`${clicks.length} clicks on Print but ${prints.length} print calls`);
  }
  return prints.slice(1).map((at, i) => at - clicks[i + 1]! - fixedWaitMs);
}

export interface YearFigures {
  /** "YYYY-MM-DD to YYYY-MM-DD". */
  days: string;
  rows: number;
  /** Each timed getTransactions over the year. */
  runs: number[];
  /** The record_query pages alone over the same days, by rows per page. */
  bridgeMs: Map<number, number>;
  /** Opening the bodies (decryptEnvelope) of one pass, then parsing their JSON. */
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
const YEAR_RANGE = `
  const now = new Date();
  const range = {
    fromDay: store.localDateString(new Date(now.getFullYear(), now.getMonth(), now.getDate() - 364)),
    toDay: store.localDateString(now),
  };`;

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
  const times: number[] = [];
  let rows = 0;
  let days = "";
  // The first run warms up and is not counted.
  for (let run = 0; run <= runs; run += 1) {
    const [ms, read, span] = await inPage<[number, number, string]>(
      app,
      `${YEAR_RANGE}
       const began = performance.now();
       const tickets = await store.getTransactions(range);
       return [performance.now() - began, tickets.length, range.fromDay + " to " + range.toDay];`,
    );
    if (run > 0) times.push(ms);
    [rows, days] = [read, span];
  }
  const bridgeMs = new Map<number, number>();
  for (const limit of pageSizes) {
    const [ms, bodies] = await inPage<[number, number]>(
      app,
      `${YEAR_RANGE}
       const [limit] = args;
       const bodies = [];
       let cursor = "";
       const began = performance.now();
       for (;;) {
         const page = await store.invokeHost("record_query", { kind: "transaction",
           fromDay: range.fromDay, toDay: range.toDay, cursor, limit: String(limit) });
         for (const row of page.rows) bodies.push(row.body);
         if (page.next === null) break;
         cursor = page.next;
       }
       const ms = performance.now() - began;
       window.__benchBodies = bodies;
       return [ms, bodies.length];`,
      limit,
    );
    if (bodies !== rows)
      throw new Error(`record_query gave ${bodies} rows, getTransactions ${rows}`);
    bridgeMs.set(limit, ms);
  }
  const [decryptMs, parseMs] = await inPage<[number, number]>(
    app,
    `const bodies = window.__benchBodies;
     delete window.__benchBodies;
     let began = performance.now();
     const texts = bodies.map((body) => store.decryptEnvelope(body));
     const decryptMs = performance.now() - began;
     began = performance.now();
     let parsed = 0;
     for (const text of texts) if (text !== null && JSON.parse(text)) parsed += 1;
     const parseMs = performance.now() - began;
     if (parsed !== bodies.length) throw new Error(parsed + " rows opened of " + bodies.length);
     return [decryptMs, parseMs];`,
  );
  return { days, rows, runs: times, bridgeMs, decryptMs, parseMs };
}
