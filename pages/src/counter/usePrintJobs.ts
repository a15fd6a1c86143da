import { useCallback, useRef, useState } from "preact/hooks";
import type { PrinterSource, PrintOutcome } from "../platform";
import {
  jobsToPrintAgain,
  nextPrintJobs,
  noPrintJobs,
  type PrintJob,
  type PrintJobsEvent,
} from "./printJobs";

export type PrintCall = (source: PrinterSource) => Promise<PrintOutcome>;

/**
 * The counter's prints: start one, see which did not print, print those again (each once per
 * press) on the chosen printer or through the dialog. A browser's print dialog tells nothing,
 * so there every print ends as handed over.
 */
export function usePrintJobs() {
  const [state, setState] = useState(noPrintJobs);
  // The state as of the last event, read at once: a second press must see the first.
  const current = useRef(noPrintJobs);
  const calls = useRef(new Map<string, PrintCall>());

  const dispatch = useCallback((event: PrintJobsEvent) => {
    current.current = nextPrintJobs(current.current, event);
    setState(current.current);
  }, []);

  const send = useCallback(
    (job: PrintJob, call: PrintCall, source: PrinterSource) => {
      calls.current.set(job.id, call);
      dispatch({ type: "started", job });
      void call(source).then((outcome) => {
        if (outcome.kind === "printed" || outcome.kind === "browserDialog") {
          calls.current.delete(job.id);
          if (outcome.kind === "printed" && outcome.warning)
            console.warn(`[print] ${outcome.warning}`);
        } else {
          console.error(`[print] ${job.id} not printed: ${JSON.stringify(outcome)}`);
        }
        dispatch({ type: "ended", job, outcome });
      });
    },
    [dispatch],
  );

  const start = useCallback((job: PrintJob, call: PrintCall) => send(job, call, "saved"), [send]);

  /** "dialog" asks for the printer before the first of them; the rest follow that choice. */
  const printAgain = useCallback(
    (source: PrinterSource) => {
      jobsToPrintAgain(current.current).forEach((job, index) => {
        const call = calls.current.get(job.id);
        if (call) send(job, call, index === 0 ? source : "saved");
      });
    },
    [send],
  );

  const dismiss = useCallback(() => {
    for (const { job } of current.current.notPrinted) calls.current.delete(job.id);
    dispatch({ type: "dismissed" });
  }, [dispatch]);

  return { state, start, printAgain, dismiss };
}
