// The "All Transactions" table's tickets: a pager for the period, started afresh with
// every reading of the period (a change of the records, Refresh), asked for more as the
// table scrolls.

import { useCallback, useEffect, useMemo, useRef, useState } from "preact/hooks";
import type { PeriodDays } from "../reports";
import { keepsNumber, type CounterFilter } from "../reports/counterFilter";
import type { Transaction } from "../store/types";
import { TicketPager } from "./ticketPager";

export interface TicketList {
  /** The tickets read so far, newest first. */
  tickets: readonly Transaction[];
  /** Asks for the tickets up to this line. */
  want: (lines: number) => void;
}

/** `read` stands for one reading of the period: a new one starts the list afresh. */
export function useTicketList(
  days: PeriodDays | null,
  counter: CounterFilter,
  read: unknown,
): TicketList {
  const [, setPages] = useState(0);
  const pager = useMemo(
    () =>
      days
        ? new TicketPager(days, undefined, undefined, (t) => keepsNumber(counter, t.ticket_number))
        : null,
    [days?.fromDay, days?.toDay, counter, read],
  );
  useEffect(() => () => pager?.stop(), [pager]);
  // A new reading shows the lines of the one before until its first page is in: a sale or a
  // void elsewhere would otherwise empty the table for a moment at every change. Another
  // counter's lines are not shown meanwhile: they are not the chosen counter's.
  const shown = useRef<{ pager: TicketPager | null; counter: CounterFilter } | null>(null);
  if (
    pager === null ||
    pager.tickets.length > 0 ||
    pager.complete ||
    shown.current?.counter !== counter
  ) {
    shown.current = { pager, counter };
  }

  const want = useCallback(
    (lines: number) => {
      pager
        ?.readUpTo(lines, () => setPages((n) => n + 1))
        .catch((error: unknown) => {
          console.error("[admin] the period's tickets could not be read", error);
        });
    },
    [pager],
  );
  return { tickets: shown.current.pager?.tickets ?? [], want };
}
