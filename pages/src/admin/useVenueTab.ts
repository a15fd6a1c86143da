import { useCallback, useEffect, useState } from "preact/hooks";
import { errorText } from "../frame/errorText";
import type { SetAside, VenueCounter, VenueStatus } from "../platform";
import { localDateString } from "../store/calendar";
import { venueCounters, venueSetAside, venueStatus } from "../store/venue";

/** How often the Counters tab reads the venue again while it is open. */
export const VENUE_TAB_REFRESH_MS = 5_000;

export interface VenueTab {
  /** This counter's place in a venue; null until the host answered. */
  status: VenueStatus | null;
  /** The venue's counters as the server last listed them; null before the first list. */
  counters: VenueCounter[] | null;
  /** The rows the server kept aside; null before the first list. */
  setAside: SetAside | null;
  /** Why the last read failed; null when it did not. */
  problem: string | null;
  /** Takes the state Create, Join or Leave answered, and reads the venue again. */
  changed: (status: VenueStatus) => void;
}

/** The Counters tab's state: read when the tab opens and, while in a venue, every few seconds. */
export function useVenueTab(): VenueTab {
  const [status, setStatus] = useState<VenueStatus | null>(null);
  const [counters, setCounters] = useState<VenueCounter[] | null>(null);
  const [setAside, setSetAside] = useState<SetAside | null>(null);
  const [problem, setProblem] = useState<string | null>(null);
  const [round, setRound] = useState(0);

  useEffect(() => {
    let live = true;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const read = async () => {
      let alone = false;
      try {
        const now = await venueStatus();
        alone = now.state === "alone";
        if (!live) return;
        setStatus(now);
        if (alone) {
          setCounters(null);
          setSetAside(null);
        } else {
          const [list, aside] = await Promise.all([
            venueCounters(localDateString()),
            venueSetAside(),
          ]);
          if (!live) return;
          setCounters(list);
          setSetAside(aside);
        }
        if (live) setProblem(null);
      } catch (error) {
        if (live) setProblem(errorText(error));
      }
      if (live && !alone) timer = setTimeout(() => void read(), VENUE_TAB_REFRESH_MS);
    };
    void read();
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [round]);

  const changed = useCallback((next: VenueStatus) => {
    setStatus(next);
    setCounters(null);
    setSetAside(null);
    setProblem(null);
    setRound((r) => r + 1);
  }, []);

  return { status, counters, setAside, problem, changed };
}
