// The messages between the page and a report's worker.

import type { RecordOpener, SealedTicket } from "../store/recordOpener";
import type { DocumentOrder } from "./reportDocument";

export type ToWorker =
  | { type: "start"; order: DocumentOrder; opener: RecordOpener }
  /** Sealed ticket rows of the store, newest first; the worker opens them. */
  | { type: "tickets"; tickets: SealedTicket[] }
  /** No more tickets follow. */
  | { type: "end" };

export type FromWorker =
  /** The worker's script has loaded and listens. */
  | { type: "ready" }
  /** Batches taken from the page so far, and the tickets written into the document. */
  | { type: "progress"; batches: number; tickets: number }
  | { type: "done"; bytes: ArrayBuffer }
  | { type: "failed"; message: string };
