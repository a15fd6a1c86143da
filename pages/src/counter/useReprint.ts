import { useRef, useState } from "preact/hooks";
import { platform } from "../platform";
import type { Settings } from "../store/types";
import { lastTicketNumber, reprintTicket } from "./reprintTicket";
import type { usePrintJobs } from "./usePrintJobs";

export type ReprintNotice = { ok: true; text: string } | { ok: false; text: string } | null;

/**
 * Reprints at the counter with the panel's own print jobs: one at a time, a refusal
 * said in words and nothing printed.
 */
export function useReprint(settings: Settings | null, printing: ReturnType<typeof usePrintJobs>) {
  const [notice, setNotice] = useState<ReprintNotice>(null);
  const busy = useRef(false);

  const reprint = async (number: string) => {
    if (busy.current || !settings) return;
    busy.current = true;
    try {
      const outcome = await reprintTicket(number, settings);
      if (!outcome.ok) {
        // A refusal is the operator's to read, not a fault of the program.
        console.warn(`[counter] ${outcome.reason}`);
        setNotice({ ok: false, text: outcome.reason });
        return;
      }
      setNotice({ ok: true, text: `Ticket ${outcome.number} reprinted, marked DUPLICATE.` });
      printing.start(
        {
          id: `${outcome.number} DUPLICATE`,
          notPrinted: `The reprint of ticket ${outcome.number} is recorded but was not printed.`,
        },
        (source) => platform().printing.ticket(outcome.document, source),
      );
    } finally {
      busy.current = false;
    }
  };

  const reprintLast = async () => {
    let number: string | null;
    try {
      number = await lastTicketNumber();
    } catch (error) {
      setNotice({ ok: false, text: `Today's last ticket could not be read: ${String(error)}` });
      return;
    }
    if (number === null) {
      setNotice({
        ok: false,
        text: "No ticket has been issued today, so there is none to reprint.",
      });
      return;
    }
    await reprint(number);
  };

  return { notice, reprint, reprintLast, dismiss: () => setNotice(null) };
}
