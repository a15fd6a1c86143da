// Printing as the screens ask for it: a ticket, the day summary, and (where the program keeps
// them) the printers chosen for each. The desktop host prints straight to the chosen printer
// and says how it went; a browser shows its own print dialog and learns nothing more.

import type { ChosenPrinter } from "./hostReplies";

export type { ChosenPrinter };

/** What is printed: the entry ticket (58 mm roll) or the day summary (80 mm roll). */
export type PrintKind = "ticket" | "summary";
/** "saved": the chosen printer, asking once when none is chosen; "dialog": ask first. */
export type PrinterSource = "saved" | "dialog";

export type PrintOutcome =
  | { kind: "printed"; printer: string; warning?: string }
  | { kind: "cancelled" }
  | { kind: "failed"; reason: string }
  /** The browser's print dialog has the print; whether it printed is the browser's to know. */
  | { kind: "browserDialog" };

/** What a cancelled print says, wherever it is told: the counter's print problem, the test ticket. */
export const CANCELLED_REASON = "Printing was cancelled in the print dialog.";

/** The printers the program keeps, one for each kind of print. */
export interface PrinterChoice {
  /** The printer chosen for the kind; null when none is chosen yet. */
  chosen(kind: PrintKind): Promise<ChosenPrinter | null>;
  /** Shows the print dialog only to choose, printing nothing; null when it was cancelled. */
  choose(kind: PrintKind): Promise<ChosenPrinter | null>;
}

export interface Printing {
  /** Prints a whole ticket document; never rejects. */
  ticket(html: string, source: PrinterSource): Promise<PrintOutcome>;
  /** Readies a ticket like this one ahead of its print (the host lays it out); never rejects. */
  prepareTicket(html: string): void;
  /** Prints the page shown, with its print style: the day summary; never rejects. */
  daySummary(source: PrinterSource): Promise<PrintOutcome>;
  /** The printers kept for each kind; null where the browser's dialog asks at every print. */
  readonly printers: PrinterChoice | null;
}
