import { describe, expect, it } from "vitest";
import { CANCELLED_REASON } from "../platform";
import {
  jobsToPrintAgain,
  nextPrintJobs,
  noPrintJobs,
  type PrintJob,
  type PrintJobsEvent,
  type PrintJobsState,
} from "./printJobs";

const job = (n: number): PrintJob => ({
  id: `20250314-ZUVO-00${n}`,
  notPrinted: `Ticket 20250314-ZUVO-00${n} is recorded but was not printed.`,
});
const gone = { kind: "failed", reason: 'The printer "TM" did not print: not found' } as const;
const printed = { kind: "printed", printer: "TM" } as const;

function run(events: PrintJobsEvent[], from: PrintJobsState = noPrintJobs): PrintJobsState {
  return events.reduce(nextPrintJobs, from);
}

describe("the counter's prints", () => {
  it.each([
    ["a failure", gone, gone.reason],
    ["a cancelled dialog", { kind: "cancelled" } as const, CANCELLED_REASON],
  ])("keeps the ticket after %s, with the reason, for Print again", (_, outcome, reason) => {
    const state = run([
      { type: "started", job: job(1) },
      { type: "ended", job: job(1), outcome },
    ]);
    expect(state.printing).toEqual([]);
    expect(state.notPrinted).toEqual([{ job: job(1), reason }]);
    expect(jobsToPrintAgain(state)).toEqual([job(1)]);
  });

  it("offers nothing to print again once the same ticket is on its way again", () => {
    const failed = run([
      { type: "started", job: job(1) },
      { type: "ended", job: job(1), outcome: gone },
    ]);
    // A second press of Print again, before the first has ended, finds nothing to send.
    const again = run([{ type: "started", job: job(1) }], failed);
    expect(jobsToPrintAgain(again)).toEqual([]);
    expect(again.printing).toEqual([job(1).id]);
    expect(run([{ type: "ended", job: job(1), outcome: printed }], again)).toEqual(noPrintJobs);
  });

  it("keeps an earlier ticket's failure when a later ticket prints meanwhile", () => {
    const state = run([
      { type: "started", job: job(1) },
      { type: "started", job: job(2) },
      { type: "ended", job: job(1), outcome: gone },
      { type: "ended", job: job(2), outcome: printed },
      { type: "started", job: job(3) },
      { type: "ended", job: job(3), outcome: gone },
    ]);
    expect(jobsToPrintAgain(state)).toEqual([job(1), job(3)]);
    expect(state.printing).toEqual([]);
  });

  it("lets the operator put the message away and keeps a print's warning until then", () => {
    const warning = "The printer choice could not be saved in /app/printers.json";
    const state = run([
      { type: "started", job: job(1) },
      { type: "ended", job: job(1), outcome: { ...printed, warning } },
      { type: "started", job: job(2) },
      { type: "ended", job: job(2), outcome: gone },
    ]);
    expect(state.warning).toBe(warning);
    expect(run([{ type: "dismissed" }], state)).toEqual(noPrintJobs);
  });
});
