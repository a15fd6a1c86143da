// The ticket printer's figure, for scripts/bench.d/ticket-printer.sh (not part of the tests):
// the time from pressing Print in the confirmation to the printed ticket being whole on the
// disk, with GTK's "Print to File" as the chosen ticket printer, over 20 tickets. Prints,
// asserts nothing.

import { join } from "node:path";
import { afterAll, beforeAll, test } from "vitest";
import { waitUntil, type WindowApp } from "./harness";
import { median, report } from "./benchReport";
import {
  startAtCounterPrintingToFile,
  pdfWhole,
  prepareTicket,
  printTicketsTo,
} from "./ticketPrinter";

const RUNS = Number(process.env.DUZOV_BENCH_PRINT_RUNS ?? 20);

let app: WindowApp;

beforeAll(async () => {
  app = await startAtCounterPrintingToFile();
});

afterAll(async () => {
  await app?.stop();
});

test("a ticket from the confirmation to the printed file", async () => {
  const times: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    const pdf = join(app.folder, `bench-${i}.pdf`);
    printTicketsTo(app, pdf);
    const ticket = await prepareTicket(app, 1 + (i % 3));
    const started = performance.now();
    await ticket.confirm();
    await waitUntil(`the printed ticket ${pdf}`, () => pdfWhole(pdf), 30_000, 2);
    times.push(performance.now() - started);
  }
  const ms = (n: number) => `${n.toFixed(0)} ms`;
  report(
    `ticket print, confirmation to PDF written (Print to File, ${RUNS} tickets): median ` +
      `${ms(median(times))}, fastest ${ms(Math.min(...times))}, slowest ${ms(Math.max(...times))}`,
  );
});
