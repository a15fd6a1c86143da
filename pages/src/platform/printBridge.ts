// The host's print commands as outcomes: a ticket document, or the counter page itself,
// printed by the host on the printer chosen for its kind, without a dialog.

import { hostCommands, type PrintReply } from "./hostCommands";
import type { PrintKind, PrinterSource, PrintOutcome } from "./printing";

/**
 * The mark on the page's timeline at the moment a document is handed to the host to print,
 * its detail the print's kind. Benchmarks time the counter up to it; only the newest is
 * kept, so a day of tickets leaves one entry, not one each.
 */
export const PRINT_CALL_MARK = "duzov:print-call";

/**
 * The mark at the moment the host answers that it printed the document (the job is with the
 * printer) or did not: the end of a sale as the operator meets it, whatever the host did
 * after the print call.
 */
export const PRINT_ANSWER_MARK = "duzov:print-answer";

function markPrint(mark: string, kind: PrintKind): void {
  performance.clearMarks(mark);
  performance.mark(mark, { detail: kind });
}

/** The host's refusal is its text; a reply the pages cannot read is an Error. */
function reasonOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function outcomeOf(reply: PrintReply): PrintOutcome {
  if (!reply.printed) return { kind: "cancelled" };
  const printed: PrintOutcome = { kind: "printed", printer: reply.printer };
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
    markPrint(PRINT_CALL_MARK, kind);
    return outcomeOf(
      await hostCommands.print_document({
        kind,
        document,
        choose: source,
        lengthMm: length ? lengthMm.toFixed(1) : "",
      }),
    );
  } catch (error) {
    return { kind: "failed", reason: reasonOf(error) };
  } finally {
    markPrint(PRINT_ANSWER_MARK, kind);
  }
}

/** Prints the page shown in the window with its print style; never rejects. */
export async function printWindowPageOnHost(
  kind: PrintKind,
  source: PrinterSource,
): Promise<PrintOutcome> {
  try {
    return outcomeOf(await hostCommands.print_page({ kind, choose: source }));
  } catch (error) {
    return { kind: "failed", reason: reasonOf(error) };
  }
}
