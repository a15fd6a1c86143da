// The messages between the page and a report's worker.

import type { RecordOpener, TicketRow } from "../store/recordOpener";
import type { DocumentOrder } from "./reportDocument";

export type ToWorker =
  | { type: "start"; order: DocumentOrder; opener: RecordOpener }
  /** Ticket rows of the store, newest first, opened by the host or sealed for the worker. */
  | { type: "tickets"; tickets: TicketRow[] }
  /** No more tickets follow. */
  | { type: "end" };

export type FromWorker =
  /** The worker's script has loaded and listens. */
  | { type: "ready" }
  /** Batches taken from the page so far, and the tickets written into the document. */
  | { type: "progress"; batches: number; tickets: number }
  | { type: "done"; bytes: ArrayBuffer }
  | { type: "failed"; message: string };
