// The host's print commands, typed: a ticket document, or the counter page itself, printed
// by the host on the printer chosen for its kind, without a dialog.

import { invokeHost } from "../store/bridge";

/** What is printed: the entry ticket (58 mm roll) or the day summary (80 mm roll). */
export type PrintKind = "ticket" | "summary";
/** "saved": the chosen printer, asking once when none is chosen; "dialog": ask first. */
export type PrinterSource = "saved" | "dialog";

export type PrintOutcome =
  | { kind: "printed"; printer: string; warning?: string }
  | { kind: "cancelled" }
  | { kind: "failed"; reason: string };

/**
 * The mark on the page's timeline at the moment a document is handed to the host to print,
 * its detail the print's kind. Benchmarks time the counter up to it; only the newest is
 * kept, so a day of tickets leaves one entry, not one each.
 */
export const PRINT_CALL_MARK = "duzov:print-call";

function markPrintCall(kind: PrintKind): void {
  performance.clearMarks(PRINT_CALL_MARK);
  performance.mark(PRINT_CALL_MARK, { detail: kind });
}

/** What a cancelled print says, wherever it is told: the counter's print problem, the test ticket. */
export const CANCELLED_REASON = "Printing was cancelled in the print dialog.";

/** The printer chosen for a kind, as the admin console shows it. */
export interface ChosenPrinter {
  printer: string;
  paper: string;
}

interface PrintReply {
  printed: boolean;
  printer?: string;
  warning?: string;
}

function outcomeOf(reply: PrintReply): PrintOutcome {
  if (!reply.printed) return { kind: "cancelled" };
  const printed: PrintOutcome = { kind: "printed", printer: reply.printer ?? "" };
  return reply.warning ? { ...printed, warning: reply.warning } : printed;
}

/** Prints a whole HTML document (the ticket); never rejects. */
export async function printDocumentOnHost(
  kind: PrintKind,
  document: string,
  source: PrinterSource,
  lengthMm?: number,
): Promise<PrintOutcome> {
  const length = lengthMm !== undefined && Number.isFinite(lengthMm) && lengthMm > 0;
  try {
    markPrintCall(kind);
    return outcomeOf(
      await invokeHost<PrintReply>("print_document", {
        kind,
        document,
        choose: source,
        lengthMm: length ? lengthMm.toFixed(1) : "",
      }),
    );
  } catch (error) {
    return { kind: "failed", reason: String(error) };
  }
}

/** Prints the page shown in the window with its print style; never rejects. */
export async function printWindowPageOnHost(
  kind: PrintKind,
  source: PrinterSource,
): Promise<PrintOutcome> {
  try {
    return outcomeOf(await invokeHost<PrintReply>("print_page", { kind, choose: source }));
  } catch (error) {
    return { kind: "failed", reason: String(error) };
  }
}

/** Shows the print dialog only to choose; null when it was cancelled. */
export function choosePrinterOnHost(kind: PrintKind): Promise<ChosenPrinter | null> {
  return invokeHost<ChosenPrinter | null>("choose_printer", { kind });
}

export function chosenPrinterOnHost(kind: PrintKind): Promise<ChosenPrinter | null> {
  return invokeHost<ChosenPrinter | null>("get_printer", { kind });
}
