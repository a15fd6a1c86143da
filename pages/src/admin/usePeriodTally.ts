// Tallies the chosen period's tickets (visitors per hour, and each counter's figures in a venue),
// read a page at a time as the documents read them, again whenever the period's records are read
// again.

import { useEffect, useState } from "preact/hooks";
import { errorText } from "../frame/errorText";
import { TICKETS_PER_BATCH, type VisitorsPerHour } from "../reports";
import { openTickets, ticketRowPages } from "../store";
import type { MemberMode } from "../store/types";
import { CounterTally } from "./counterTally";
import type { PeriodRecords } from "./periodRecords";

export interface VisitorsState {
  /** The newest count; the last one stays shown while the next is read. */
  visitors: VisitorsPerHour | null;
  error: string | null;
  /** Whether a count is being read (the card is then marked busy). */
  counting?: boolean;
}

export interface TallyState {
  /** The newest tally; the last one stays while the next is read. */
  tally: CounterTally | null;
  error: string | null;
  /** Whether the next tally is being read. */
  counting: boolean;
}

/** The tally of the tickets of `records`' days. */
export async function tallyPeriod(
  records: Pick<PeriodRecords, "days" | "voids">,
  mode: MemberMode,
  signal?: AbortSignal,
): Promise<CounterTally> {
  const tally = new CounterTally(mode, new Set(records.voids.map((v) => v.ticket_id)));
  if (records.days) {
    for await (const rows of ticketRowPages(records.days, TICKETS_PER_BATCH, signal)) {
      tally.add(await openTickets(rows));
    }
  }
  return tally;
}

export function usePeriodTally(records: PeriodRecords | null, mode: MemberMode): TallyState {
  const [state, setState] = useState<TallyState>({ tally: null, error: null, counting: false });
  useEffect(() => {
    if (!records) return;
    const stop = new AbortController();
    setState((shown) => (shown.counting ? shown : { ...shown, counting: true }));
    tallyPeriod(records, mode, stop.signal).then(
      (tally) => !stop.signal.aborted && setState({ tally, error: null, counting: false }),
      (failure: unknown) => {
        if (stop.signal.aborted) return;
        console.error("[admin] the period's tickets could not be tallied", failure);
        setState({
          tally: null,
          error: `The visitors per hour could not be counted: ${errorText(failure)}`,
          counting: false,
        });
      },
    );
    return () => stop.abort();
  }, [records, mode]);
  return state;
}
