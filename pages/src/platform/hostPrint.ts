// Printing inside the desktop host: the ticket's length on the roll is measured in a hidden
// frame, then the host prints the document on the ticket printer. One print at a time, in
// the order asked, so tickets come out of the printer in their numbers' order.

import { createHiddenFrame } from "./hiddenFrame";
import { TICKET_FRAME_SIZE } from "./printTicket";
import { printDocumentOnHost, printWindowPageOnHost } from "./printBridge";
import type { PrinterSource, PrintOutcome } from "./printing";
import { lengthOncePerShape } from "./ticketLength";

/** A frame whose document never reports its load prints after this wait anyway. */
const LOAD_PATIENCE_MS = 2000;
const MM_PER_CSS_PX = 25.4 / 96;
const PRINTED_STRETCH = 1.3;

let queue: Promise<unknown> = Promise.resolve();
let unfinished = 0;

function oneAtATime<T>(job: () => Promise<T>): Promise<T> {
  // With nothing ahead the job starts at once, not a turn later: by then the counter's
  // re-render after the sale would run first and hold the ticket back from the printer.
  const run = unfinished === 0 ? new Promise<T>((done) => done(job())) : queue.then(job, job);
  unfinished += 1;
  const finished = () => {
    unfinished -= 1;
  };
  queue = run.then(finished, finished);
  return run;
}

function frameLoaded(frame: HTMLIFrameElement): Promise<void> {
  const view = frame.contentWindow;
  const doc = frame.contentDocument;
  if (!view || !doc) return Promise.resolve();
  const loaded =
    doc.readyState === "complete"
      ? Promise.resolve()
      : new Promise<void>((done) => view.addEventListener("load", () => done(), { once: true }));
  const fonts = loaded.then(() => doc.fonts?.ready).then(() => undefined);
  return Promise.race([fonts, new Promise<void>((done) => setTimeout(done, LOAD_PATIENCE_MS))]);
}

/**
 * The ticket's printed length in millimetres: the frame laid out under the document's print
 * rules at the 2-inch roll's width, with room to spare.
 */
export function printedLengthMm(doc: Document): number | undefined {
  const printRules: CSSMediaRule[] = [];
  for (const sheet of Array.from(doc.styleSheets)) {
    for (const rule of Array.from(sheet.cssRules)) {
      if ("media" in rule && (rule as CSSMediaRule).media.mediaText === "print") {
        printRules.push(rule as CSSMediaRule);
      }
    }
  }
  for (const rule of printRules) rule.media.mediaText = "all";
  const height = doc.body?.getBoundingClientRect().height ?? 0;
  for (const rule of printRules) rule.media.mediaText = "print";
  // The printed ticket comes out longer than the frame's layout (WebKitGTK lays pages out in
  // points, not CSS pixels); the slack keeps it on one piece of the roll.
  return height > 0 ? height * MM_PER_CSS_PX * PRINTED_STRETCH : undefined;
}

/** The ticket's printed length, measured in a hidden frame at the roll's width. */
async function measuredLengthMm(html: string): Promise<number | undefined> {
  // A frame of its own, not the one a browser prints from: a ticket laid out ahead of its
  // print may be measured while another is.
  const frame = createHiddenFrame(html, TICKET_FRAME_SIZE);
  if (!frame) return undefined;
  try {
    await frameLoaded(frame);
    return frame.contentDocument ? printedLengthMm(frame.contentDocument) : undefined;
  } finally {
    frame.remove();
  }
}

const ticketLengthMm = lengthOncePerShape(measuredLengthMm);

/**
 * Lays the ticket out ahead of its print (while the operator confirms), so that the print
 * of the same shape of ticket waits for no layout.
 */
export function prepareTicketOnHost(html: string): void {
  void ticketLengthMm(html);
}

/** Prints a ticket document on the ticket printer. */
export function printTicketOnHost(html: string, source: PrinterSource): Promise<PrintOutcome> {
  const known = ticketLengthMm.settled(html);
  if (known !== undefined) {
    return oneAtATime(() => printDocumentOnHost("ticket", html, source, known));
  }
  // Laid out beside the print before it, not after it: the queue only orders the prints.
  const length = ticketLengthMm(html);
  return oneAtATime(async () => printDocumentOnHost("ticket", html, source, await length));
}

/** Prints the counter page (its print style: the day summary on the 80 mm roll). */
export function printPageOnHost(source: PrinterSource): Promise<PrintOutcome> {
  return oneAtATime(() => printWindowPageOnHost("summary", source));
}
