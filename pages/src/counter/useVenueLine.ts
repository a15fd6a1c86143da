import { useEffect, useState } from "preact/hooks";
import { venueStatus } from "../store/venue";
import { VENUE_POLL_MS, venueLineText } from "./venueLine";

/**
 * The venue line while the counter screen is open: the host is asked at once and, while this
 * counter is in a venue, every few seconds; a counter alone is asked no more.
 */
export function useVenueLine(): string | null {
  const [line, setLine] = useState<string | null>(null);

  useEffect(() => {
    let live = true;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const poll = async () => {
      let alone = false;
      try {
        const status = await venueStatus();
        alone = status.state === "alone";
        if (live) setLine(venueLineText(status));
      } catch (error) {
        // The line keeps what it said; the next poll may reach the host.
        console.error("[counter] the venue's state could not be read", error);
      }
      if (live && !alone) timer = setTimeout(() => void poll(), VENUE_POLL_MS);
    };
    void poll();
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, []);

  return line;
}
