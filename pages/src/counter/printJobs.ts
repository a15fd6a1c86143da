// What the counter knows of its prints in the desktop host: which are on their way, and
// which did not print (the ticket is recorded all the same). A print that did not happen is
// printed again only when the operator asks, and only once per ask.

import { CANCELLED_REASON, type PrintOutcome } from "../platform";

export interface PrintJob {
  /** The ticket's number, or another text that names the print. */
  id: string;
  /** The sentence the counter shows when it did not print. */
  notPrinted: string;
}

export interface NotPrinted {
  job: PrintJob;
  reason: string;
}

export interface PrintJobsState {
  printing: readonly string[];
  notPrinted: readonly NotPrinted[];
  /** The host printed but could not remember the printer chosen in its dialog. */
  warning: string | null;
}

export type PrintJobsEvent =
  | { type: "started"; job: PrintJob }
  | { type: "ended"; job: PrintJob; outcome: PrintOutcome }
  | { type: "dismissed" };

export const noPrintJobs: PrintJobsState = { printing: [], notPrinted: [], warning: null };

function reasonOf(outcome: PrintOutcome): string | null {
  if (outcome.kind === "printed" || outcome.kind === "browserDialog") return null;
  return outcome.kind === "cancelled" ? CANCELLED_REASON : outcome.reason;
}

export function nextPrintJobs(state: PrintJobsState, event: PrintJobsEvent): PrintJobsState {
  if (event.type === "dismissed") return { ...state, notPrinted: [], warning: null };
  const id = event.job.id;
  const others = state.notPrinted.filter((entry) => entry.job.id !== id);
  if (event.type === "started") {
    return {
      ...state,
      printing: state.printing.includes(id) ? state.printing : [...state.printing, id],
      notPrinted: others,
    };
  }
  const printing = state.printing.filter((entry) => entry !== id);
  const reason = reasonOf(event.outcome);
  if (reason === null) {
    const warning = event.outcome.kind === "printed" ? (event.outcome.warning ?? null) : null;
    return { printing, notPrinted: others, warning: warning ?? state.warning };
  }
  return { ...state, printing, notPrinted: [...others, { job: event.job, reason }] };
}

/** The prints the next "Print again" sends, oldest first; none while nothing failed. */
export function jobsToPrintAgain(state: PrintJobsState): PrintJob[] {
  return state.notPrinted.map((entry) => entry.job);
}
