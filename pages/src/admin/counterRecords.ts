// A period's records narrowed to one counter's tickets: its day figures from the tally of the
// period's tickets, its voids, and the summary, breakdown and deductions worked out of them. The
// commissions and expenses name no counter, so they stay the venue's.

import { breakdownOfTotals, summaryOfDays } from "../figures";
import { buildDeductions } from "../reports";
import { ALL_COUNTERS, keptTickets, type CounterFilter } from "../reports/counterFilter";
import type { CounterTally } from "./counterTally";
import type { PeriodRecords } from "./periodRecords";

export function recordsOfCounter(
  records: PeriodRecords,
  counter: CounterFilter,
  tally: Pick<CounterTally, "totals">,
): PeriodRecords {
  if (counter === ALL_COUNTERS) return records;
  const totals = tally.totals(counter);
  const summary = summaryOfDays(totals);
  return {
    ...records,
    counter,
    totals,
    voids: keptTickets(counter, records.voids),
    summary,
    rows: breakdownOfTotals(totals, records.choice.period),
    deductions: buildDeductions(records.commissions, records.expenses, summary),
  };
}
