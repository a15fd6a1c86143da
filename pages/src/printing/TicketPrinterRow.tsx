import { useEffect, useState } from "preact/hooks";
import {
  CANCELLED_REASON,
  platform,
  type ChosenPrinter,
  type PrinterChoice,
  type PrintOutcome,
} from "../platform";
import type { Settings } from "../store/types";
import { buildTicketPrintData } from "./ticketPrintData";
import { emptyParty, partyCategories } from "./party";
import { buildTicketDocument } from "./ticketDocument";

/** The number printed on a test ticket: no day's serial is used for it. */
export const TEST_TICKET_NUMBER = "TEST-TICKET";

function testTicketDocument(settings: Settings): string {
  const first = partyCategories(settings)[0]!;
  const ticket = buildTicketPrintData(
    settings,
    { ...emptyParty, [first.key]: 2 },
    "cash",
    new Date(),
  );
  return buildTicketDocument({ ...ticket, number: TEST_TICKET_NUMBER }, settings);
}

function testPrintText(outcome: PrintOutcome): string {
  switch (outcome.kind) {
    case "printed":
      return `Test ticket printed on ${outcome.printer}.`;
    case "cancelled":
      return CANCELLED_REASON;
    case "failed":
      return `The test ticket was not printed. ${outcome.reason}`;
    case "browserDialog":
      return "The test ticket is in the print dialog.";
  }
}

/**
 * The printer every ticket goes to without a dialog, in the desktop host: its name, a way
 * to choose another (printing nothing) and a test ticket in the style being edited.
 */
export function TicketPrinterRow({
  settings,
  printers,
}: {
  settings: Settings;
  printers: PrinterChoice;
}) {
  const [chosen, setChosen] = useState<ChosenPrinter | null | undefined>(undefined);
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState<string | null>(null);

  const reload = () =>
    printers.chosen("ticket").then(setChosen, (error: unknown) => {
      setChosen(null);
      setMessage(String(error));
    });
  useEffect(() => void reload(), []);

  const change = async () => {
    setBusy(true);
    setMessage(null);
    try {
      const picked = await printers.choose("ticket");
      if (picked) setChosen(picked);
    } catch (error) {
      setMessage(String(error));
    }
    setBusy(false);
  };

  const printTest = async () => {
    setBusy(true);
    setMessage(null);
    const outcome = await platform().printing.ticket(testTicketDocument(settings), "saved");
    setMessage(testPrintText(outcome));
    await reload();
    setBusy(false);
  };

  return (
    <div class="ticket-printer-row">
      <div class="ticket-printer-name">
        <span class="ticket-printer-label" id="ticket-printer-label">
          Ticket printer
        </span>
        <span aria-labelledby="ticket-printer-label" class="ticket-printer-value">
          {chosen === undefined
            ? "…"
            : chosen === null
              ? "None chosen yet — the next ticket asks once"
              : `${chosen.printer} (${chosen.paper})`}
        </span>
      </div>
      <div class="ticket-printer-actions">
        <button type="button" class="btn btn-outline" disabled={busy} onClick={() => void change()}>
          Change…
        </button>
        <button
          type="button"
          class="btn btn-outline"
          disabled={busy}
          onClick={() => void printTest()}
        >
          Print test ticket
        </button>
      </div>
      {message !== null && (
        <p class="ticket-printer-message" role="status">
          {message}
        </p>
      )}
    </div>
  );
}
