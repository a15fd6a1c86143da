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
  // Which reading (records and mode) the shown tally or error came from: until the newest one
  // has answered, the tally is being counted, from the very render that asked for it.
  const [shown, setShown] = useState<{
    tally: CounterTally | null;
    error: string | null;
    of: readonly [PeriodRecords, MemberMode] | null;
  }>({ tally: null, error: null, of: null });
  useEffect(() => {
    if (!records) return;
    const stop = new AbortController();
    const of = [records, mode] as const;
    tallyPeriod(records, mode, stop.signal).then(
      (tally) => !stop.signal.aborted && setShown({ tally, error: null, of }),
      (failure: unknown) => {
        if (stop.signal.aborted) return;
        console.error("[admin] the period's tickets could not be tallied", failure);
        setShown({
          tally: null,
          error: `The visitors per hour could not be counted: ${errorText(failure)}`,
          of,
        });
      },
    );
    return () => stop.abort();
  }, [records, mode]);
  const counting = records !== null && (shown.of?.[0] !== records || shown.of[1] !== mode);
  return { tally: shown.tally, error: shown.error, counting };
}
