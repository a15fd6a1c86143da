// Whether the venue's sync costs the sale anything, for scripts/bench.d/venue-sale.sh (not part
// of the tests): two windows side by side, one a counter alone and one a counter of a venue
// on a PostgreSQL server of the run's own, its sync worker pushing each sale as it is made.
// They take their tickets in turn, each round in another order, so a slow moment of the
// machine falls on both alike. Prints the medians of Print → print call and Print → printed
// and the ratio to the counter alone; asserts nothing.
// Fewer or more tickets: DUZOV_BENCH_PRINTS.

import { afterAll, beforeAll, test } from "vitest";
import { enterVenue, goToCounter, openAdmin } from "./adminSteps";
import { median, report } from "./benchReport";
import { COUNTER_READY } from "./coldStart";
import { waitUntil, type WindowApp } from "./harness";
import { PostgresServer } from "./postgresServer";
import { sellOne, type SaleTimes } from "./recordsPage";
import { reachScreen } from "./screenReached";
import { startAtCounterPrintingToFile } from "./ticketPrinter";

const PRINTS = Number(process.env.DUZOV_BENCH_PRINTS ?? 15);
const GOAL_RATIO = 1.1;

interface Counter {
  name: string;
  app: WindowApp;
  figures: SaleTimes[];
}

let server: PostgresServer | undefined;
const counters: Counter[] = [];

beforeAll(async () => {
  server = await PostgresServer.start();
  for (const name of ["a counter alone", "a counter of a venue, its sync running"]) {
    counters.push({ name, app: await startAtCounterPrintingToFile(), figures: [] });
  }
  const inVenue = counters[1]!.app;
  await openAdmin(inVenue);
  await enterVenue(inVenue, server.login(), "G1");
  await goToCounter(inVenue);
  for (const { app, name } of counters) {
    await reachScreen(app, `the counter of ${name}`, COUNTER_READY, 60_000);
  }
}, 600_000);

afterAll(async () => {
  for (const { app } of counters) await app.stop();
  await server?.stop();
}, 120_000);

/** The venue's counter has sent everything it sold: its sync ran beside those sales. */
async function allSent(app: WindowApp): Promise<void> {
  await waitUntil(
    "the venue's counter to have sent its tickets",
    () =>
      app.executeAsyncScript<boolean>(
        `const done = arguments[arguments.length - 1];
         window.__DUZOV_HOST__.invoke("venue_status", {}).then(
           (s) => done(s.state === "connected" && s.waiting === 0), () => done(false));`,
      ),
    60_000,
    200,
  );
}

test("Print with the venue's sync running, against a counter alone", async () => {
  for (const { app } of counters) await sellOne(app, app.folder); // unmeasured
  for (let round = 0; round < PRINTS; round++) {
    const order = round % 2 === 0 ? counters : [...counters].reverse();
    for (const counter of order)
      counter.figures.push(await sellOne(counter.app, counter.app.folder));
  }
  await allSent(counters[1]!.app);
  for (const [what, pick] of [
    ["Print → print call", (t: SaleTimes) => t.toCall],
    ["Print → printed (the host's answer)", (t: SaleTimes) => t.toPrinted],
  ] as const) {
    const alone = median(counters[0]!.figures.map(pick));
    for (const { name, figures } of counters) {
      const mid = median(figures.map(pick));
      report(
        `${what}, ${name}: median ${mid.toFixed(1)} ms (min ${Math.min(...figures.map(pick)).toFixed(1)} ms, ` +
          `${figures.length} tickets after one unmeasured), ratio to alone ${(mid / alone).toFixed(2)} ` +
          `(goal ≤ ${GOAL_RATIO})`,
      );
    }
  }
}, 1_800_000);
