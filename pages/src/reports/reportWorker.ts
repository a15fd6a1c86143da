// The worker that builds a report document off the page's thread: it takes the order,
// then the store's ticket rows a batch at a time, opens those still sealed and writes them.

/// <reference lib="webworker" />

import { adoptRecordOpener, openTickets, type TicketRow } from "../store/recordOpener";
import type { Transaction } from "../store/types";
import { ALL_COUNTERS, keptTickets } from "./counterFilter";
import { buildReportDocument } from "./reportDocument";
import type { FromWorker, ToWorker } from "./reportMessages";

declare const self: DedicatedWorkerGlobalScope;

const post = (message: FromWorker, transfer: Transferable[] = []) =>
  self.postMessage(message, transfer);

/** Batches as the page sends them, taken one at a time by the document. */
const waiting: (TicketRow[] | null)[] = [];
let wake: (() => void) | undefined;
let batchesTaken = 0;
let ticketsWritten = 0;
let counter = ALL_COUNTERS;

async function* ticketBatches(): AsyncGenerator<readonly Transaction[]> {
  for (;;) {
    while (waiting.length === 0) await new Promise<void>((resume) => (wake = resume));
    const tickets = waiting.shift()!;
    if (tickets === null) return;
    batchesTaken += 1;
    yield keptTickets(counter, await openTickets(tickets));
    post({ type: "progress", batches: batchesTaken, tickets: ticketsWritten });
  }
}

function arrive(tickets: TicketRow[] | null): void {
  waiting.push(tickets);
  wake?.();
  wake = undefined;
}

self.onmessage = async (event: MessageEvent<ToWorker>) => {
  const message = event.data;
  if (message.type === "tickets") return arrive(message.tickets);
  if (message.type === "end") return arrive(null);
  adoptRecordOpener(message.opener);
  if (message.order.document === "sales") counter = message.order.report.counter ?? ALL_COUNTERS;
  try {
    const bytes = await buildReportDocument(message.order, ticketBatches(), (done) => {
      ticketsWritten = done;
    });
    const whole = bytes.byteOffset === 0 && bytes.byteLength === bytes.buffer.byteLength;
    const buffer = (whole ? bytes.buffer : bytes.slice().buffer) as ArrayBuffer;
    post({ type: "done", bytes: buffer }, [buffer]);
  } catch (error) {
    post({ type: "failed", message: error instanceof Error ? error.message : String(error) });
  }
};

post({ type: "ready" });
