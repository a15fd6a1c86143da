// The recovery key goes to paper through the same path as the day summary: the host prints
// the page shown, with its print style. For the length of that print the page's root carries
// a class under which the print style keeps the recovery key sheet alone, so nothing of the
// counter or the admin console ends up on the same paper as the key.

import { CANCELLED_REASON, platform, type PrintOutcome } from "../platform";

export const PRINTING_CLASS = "recovery-key-printing";

/** What the dialog says after a print; a problem is announced at once. */
export interface PrintNote {
  text: string;
  problem: boolean;
}

/** The line to show for a print's outcome; null where the browser's dialog has the print. */
export function printNoteOf(outcome: PrintOutcome): PrintNote | null {
  switch (outcome.kind) {
    case "printed":
      return {
        text: [`The recovery key was printed on ${outcome.printer}.`, outcome.warning ?? ""]
          .join(" ")
          .trim(),
        problem: false,
      };
    case "cancelled":
      return { text: CANCELLED_REASON, problem: false };
    case "failed":
      return { text: `The recovery key was not printed: ${outcome.reason}`, problem: true };
    case "browserDialog":
      return null;
  }
}

/** Prints the sheet on the summary printer (asking once when none is chosen); never rejects. */
export async function printRecoveryKeySheet(): Promise<PrintOutcome> {
  const root = document.documentElement;
  root.classList.add(PRINTING_CLASS);
  try {
    return await platform().printing.daySummary("saved");
  } finally {
    root.classList.remove(PRINTING_CLASS);
  }
}
