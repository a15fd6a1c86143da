// Counts the chosen period's visitors per hour from its tickets, read a page at a time as
// the documents read them, again whenever the period's records are read again.

import { useEffect, useState } from "preact/hooks";
import { errorText } from "../frame/errorText";
import { TICKETS_PER_BATCH, VisitorsTally, type VisitorsPerHour } from "../reports";
import { openTickets, ticketRowPages } from "../store";
import type { MemberMode } from "../store/types";
import type { PeriodRecords } from "./periodRecords";

export interface VisitorsState {
  /** The newest count; the last one stays shown while the next is read. */
  visitors: VisitorsPerHour | null;
  error: string | null;
}

/** The period's visitors per hour, counted from the tickets of `records`' days. */
export async function countVisitors(
  records: Pick<PeriodRecords, "days" | "voids">,
  mode: MemberMode,
  signal?: AbortSignal,
): Promise<VisitorsPerHour> {
  const tally = new VisitorsTally(mode, new Set(records.voids.map((v) => v.ticket_id)));
  if (records.days) {
    for await (const rows of ticketRowPages(records.days, TICKETS_PER_BATCH, signal)) {
      tally.add(await openTickets(rows));
    }
  }
  return tally.result();
}

export function useVisitorsPerHour(records: PeriodRecords | null, mode: MemberMode): VisitorsState {
  const [state, setState] = useState<VisitorsState>({ visitors: null, error: null });
  useEffect(() => {
    if (!records) return;
    const stop = new AbortController();
    countVisitors(records, mode, stop.signal).then(
      (visitors) => !stop.signal.aborted && setState({ visitors, error: null }),
      (failure: unknown) => {
        if (stop.signal.aborted) return;
        console.error("[admin] the visitors per hour could not be counted", failure);
        setState({
          visitors: null,
          error: `The visitors per hour could not be counted: ${errorText(failure)}`,
        });
      },
    );
    return () => stop.abort();
  }, [records, mode]);
  return state;
}
