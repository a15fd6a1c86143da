// Builds a report document off the page's thread and saves it. The page reads the
// store's sealed tickets a page at a time and hands them to a worker, which opens
// them, writes the document and reports how far it has come; the page stays free for
// the counter. Where no worker can run, the same building runs on the page, a batch
// at a time.

import { platform } from "../platform";
import { recordOpener, openTickets } from "../store/recordOpener";
import { ticketRowPages } from "../store/ticketPages";
import type { Transaction } from "../store/types";
import {
  buildReportDocument,
  documentFile,
  documentPlanOf,
  type DocumentOrder,
} from "./reportDocument";
import { ALL_COUNTERS, keptTickets, type CounterFilter } from "./counterFilter";
import type { FromWorker, ToWorker } from "./reportMessages";
import { printPlannedPage } from "./printPage";
import { downloadBytes } from "./save";
import { COUNT_FROM_TICKETS, salesReportPlan } from "./salesDocumentPlan";
import { salesPage } from "./salesPage";
import { type SalesReport } from "./salesReport";

/** Ticket rows read from the store per batch: each read is a round trip through the host,
 * so a year is read in few large batches. */
export const TICKETS_PER_BATCH = 2000;
/** Batches handed to the worker ahead of what it has written. */
const BATCHES_AHEAD = 2;

/** Where a sales report's tickets come from: the store's days, and how many rows they hold. */
export interface TicketSource {
  fromDay: string;
  toDay: string;
  total: number;
}

export interface BuildProgress {
  /** Tickets written into the document so far. */
  tickets: number;
  /** Tickets the document will hold (as counted when it started). */
  total: number;
}

export interface BuildOptions {
  onProgress?: (progress: BuildProgress) => void;
  signal?: AbortSignal;
  /** Build on the page even where a worker could run (tests, measurements). */
  onPage?: boolean;
}

class WorkerUnavailable extends Error {
  override name = "WorkerUnavailable";
}

function aborted(signal?: AbortSignal): Error {
  return signal?.reason instanceof Error
    ? signal.reason
    : new DOMException("Cancelled", "AbortError");
}

function startWorker(): Promise<Worker> {
  return new Promise((resolve, reject) => {
    let worker: Worker;
    try {
      worker = new Worker(new URL("./reportWorker.ts", import.meta.url), { type: "module" });
    } catch (error) {
      reject(new WorkerUnavailable(String(error)));
      return;
    }
    worker.onmessage = (event: MessageEvent<FromWorker>) => {
      if (event.data.type === "ready") resolve(worker);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      worker.terminate();
      reject(new WorkerUnavailable(event.message || "the report worker did not start"));
    };
  });
}

async function buildInWorker(
  order: DocumentOrder,
  source: TicketSource | null,
  { onProgress, signal }: BuildOptions,
): Promise<Uint8Array> {
  const worker = await startWorker();
  const send = (message: ToWorker) => worker.postMessage(message);
  let sent = 0;
  let taken = 0;
  let freed: (() => void) | undefined;
  let settle: { resolve: (bytes: Uint8Array) => void; reject: (error: Error) => void };
  const finished = new Promise<Uint8Array>((resolve, reject) => (settle = { resolve, reject }));
  // Awaited below; a failure that comes while tickets are still being sent is not lost.
  finished.catch(() => undefined);
  const stop = () => settle.reject(aborted(signal));
  signal?.addEventListener("abort", stop);
  worker.onmessage = (event: MessageEvent<FromWorker>) => {
    const message = event.data;
    if (message.type === "progress") {
      taken = message.batches;
      freed?.();
      onProgress?.({ tickets: message.tickets, total: source?.total ?? 0 });
    } else if (message.type === "done") settle.resolve(new Uint8Array(message.bytes));
    else if (message.type === "failed") settle.reject(new Error(message.message));
  };
  worker.onerror = (event) => {
    event.preventDefault();
    settle.reject(new Error(event.message || "the report worker stopped"));
  };
  try {
    signal?.throwIfAborted();
    send({ type: "start", order, opener: recordOpener() });
    if (order.document === "sales" && source) {
      for await (const tickets of ticketRowPages(source, TICKETS_PER_BATCH, signal)) {
        while (sent - taken >= BATCHES_AHEAD) {
          await Promise.race([new Promise<void>((go) => (freed = go)), finished]);
        }
        send({ type: "tickets", tickets });
        sent += 1;
      }
    }
    send({ type: "end" });
    return await finished;
  } finally {
    signal?.removeEventListener("abort", stop);
    worker.terminate();
  }
}

/** The source's tickets of the counter, opened, a batch at a time; none without a source. */
async function* openedBatches(
  source: TicketSource | null,
  counter: CounterFilter,
  signal?: AbortSignal,
): AsyncGenerator<readonly Transaction[]> {
  if (!source) return;
  for await (const tickets of ticketRowPages(source, TICKETS_PER_BATCH, signal)) {
    yield keptTickets(counter, await openTickets(tickets));
  }
}

async function buildOnPage(
  order: DocumentOrder,
  source: TicketSource | null,
  { onProgress, signal }: BuildOptions,
): Promise<Uint8Array> {
  const tickets =
    order.document === "sales"
      ? openedBatches(source, order.report.counter ?? ALL_COUNTERS, signal)
      : [];
  const bytes = await buildReportDocument(order, tickets, (done) =>
    onProgress?.({ tickets: done, total: source?.total ?? 0 }),
  );
  signal?.throwIfAborted();
  return bytes;
}

/** The document's bytes, built in a worker where one can run, else on the page. */
export async function buildDocument(
  order: DocumentOrder,
  source: TicketSource | null,
  options: BuildOptions = {},
): Promise<Uint8Array> {
  if (!options.onPage && typeof Worker !== "undefined") {
    try {
      return await buildInWorker(order, source, options);
    } catch (error) {
      if (!(error instanceof WorkerUnavailable)) throw error;
      console.warn("[reports] no worker could start; building on the page instead", error);
    }
  }
  return buildOnPage(order, source, options);
}

/**
/**
 * The sales report printed as a page, whose engine shapes every script and has the ₹ sign; the
 * person saves it as a PDF from the print dialog.
 */
async function printSalesReport(
  report: SalesReport,
  generatedAt: number,
  source: TicketSource | null,
  fileName: string,
  { onProgress, signal }: BuildOptions,
): Promise<void> {
  const tickets = openedBatches(source, report.counter ?? ALL_COUNTERS, signal);
  const page = await salesPage(report, tickets, {
    now: new Date(generatedAt),
    onTickets: (tickets) => onProgress?.({ tickets, total: source?.total ?? 0 }),
  });
  signal?.throwIfAborted();
  if (!printPlannedPage(page, fileName)) {
    throw new Error(
      `The sales report (${fileName}) could not be printed: this browser gave the page no ` +
        "frame to lay it out in. Reload the page and export again, or export it as Excel.",
    );
  }
}

/**
 * Hands the document to the person: a sales PDF written by the desktop host with the tickets it
 * reads itself, or printed as a page; a document with a plan laid out by the desktop host, or
 * printed as a page in a browser; otherwise built here and given to the host's Save dialog, or
 * downloaded.
 */
export async function exportDocument(
  order: DocumentOrder,
  source: TicketSource | null,
  options: BuildOptions = {},
): Promise<void> {
  const file = documentFile(order);
  const salesDocuments = platform().salesDocuments;
  if (order.document === "sales" && order.format === "pdf" && source && salesDocuments) {
    try {
      // The host counts the visitors per hour as it writes the tickets: the period is read once.
      await salesDocuments.save(
        salesReportPlan(order.report, new Date(order.generatedAt), COUNT_FROM_TICKETS),
        source,
        file,
        {
          onTickets: (tickets) => options.onProgress?.({ tickets, total: source.total }),
          signal: options.signal,
        },
      );
      return;
    } catch (error) {
      if (options.signal?.aborted) throw error;
      console.error("the host could not write the sales report; printing it as a page:", error);
    }
  }
  if (order.document === "sales" && order.format === "pdf") {
    await printSalesReport(order.report, order.generatedAt, source, file.name, options);
    return;
  }
  const build = async () => {
    const bytes = await buildDocument(order, source, options);
    options.signal?.throwIfAborted();
    return bytes;
  };
  const plan = documentPlanOf(order);
  if (plan) {
    options.signal?.throwIfAborted();
    await platform().savePlannedDocument(plan, file, async () => {
      // Printed as a page, the browser's engine shapes every script; jsPDF's font has none.
      if (printPlannedPage(plan, file.name)) return;
      downloadBytes(await build(), file.name, file.mimeType);
    });
    return;
  }
  const bytes = await build();
  await platform().saveFile(bytes, file, () => downloadBytes(bytes, file.name, file.mimeType));
}
