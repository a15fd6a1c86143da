import { TriangleAlert } from "lucide-preact";
import type { PrinterSource } from "../platform";
import type { PrintJobsState } from "./printJobs";
import "./print-problem.css";

interface Props {
  state: PrintJobsState;
  onPrintAgain: (source: PrinterSource) => void;
  onDismiss: () => void;
}

/** What did not print, why, and the way to print it: again, or on another printer. */
export function PrintProblem({ state, onPrintAgain, onDismiss }: Props) {
  if (state.notPrinted.length === 0 && state.warning === null) return null;
  if (state.notPrinted.length === 0) {
    return (
      <p class="print-warning" role="status">
        {state.warning}
      </p>
    );
  }
  return (
    <div class="print-problem" role="alert">
      <TriangleAlert size={18} aria-hidden="true" />
      <div>
        {state.notPrinted.map(({ job, reason }) => (
          <p key={job.id}>
            <strong>{job.notPrinted}</strong> <span class="print-problem-reason">{reason}</span>
          </p>
        ))}
        <p>
          Check that the printer is on, connected and has paper, then press Print again — or choose
          another printer.
        </p>
        <div class="print-problem-actions">
          <button type="button" class="btn print-again" onClick={() => onPrintAgain("saved")}>
            Print again
          </button>
          <button type="button" class="btn btn-outline" onClick={() => onPrintAgain("dialog")}>
            Choose printer…
          </button>
          <button type="button" class="btn btn-outline" onClick={onDismiss}>
            Dismiss
          </button>
        </div>
      </div>
    </div>
  );
}
