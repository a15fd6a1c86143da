import { Lock, Printer } from "lucide-preact";
import { useCallback, useState } from "preact/hooks";
import { platform, CANCELLED_REASON, type PrintOutcome } from "../platform";
import { lastFloatLeft } from "../store";
import { counterMode } from "../store/countingModes";
import type { CloseFigures, DayClose, Settings } from "../store/types";
import { closeFigures } from "../figures";
import { formatMoney, formatSignedMoney } from "../reports/text";
import { buildZReportDocument } from "../printing/zReport";
import { ticketDateTime } from "../printing/ticketPrintData";
import { CashCountDialog } from "./CashCountDialog";
import { closeTheDay, type CashCountText } from "./closeTheDay";
import { useDayClose } from "./useDayClose";
import { readSettings, readToday } from "./todayRecords";

interface Counting {
  figures: CloseFigures | null;
  lastFloat: number;
  refusal: string | null;
  busy: boolean;
}

function printNote(outcome: PrintOutcome): string | null {
  if (outcome.kind === "printed") return "Z report printed.";
  if (outcome.kind === "browserDialog") return null;
  const reason = outcome.kind === "cancelled" ? CANCELLED_REASON : outcome.reason;
  return `The day is closed, but the Z report was not printed: ${reason} Press "Print Z report" to try again.`;
}

/**
 * "Close Day" under the day's figures; once closed, when and with what difference, and the
 * Z report to print again.
 */
export function CloseDayControl(props: { symbol: string }) {
  // The close just made shows once the store's change is read back, as a reopen does.
  const close = useDayClose();
  const [counting, setCounting] = useState<Counting | null>(null);
  const [note, setNote] = useState<string | null>(null);

  const printReport = async (found: DayClose, settings?: Settings) => {
    const document = buildZReportDocument(found, settings ?? (await readSettings()));
    setNote("Printing the Z report…");
    setNote(printNote(await platform().printing.ticket(document, "saved")));
  };

  const startCount = async () => {
    setNote(null);
    setCounting({ figures: null, lastFloat: 0, refusal: null, busy: false });
    let lastFloat = 0;
    try {
      lastFloat = await lastFloatLeft();
    } catch (error) {
      console.warn(
        "[counter] the last close's float could not be read; the float starts at 0",
        error,
      );
    }
    const records = await readToday();
    setCounting({
      figures: closeFigures(records, counterMode(records.settings)),
      lastFloat,
      refusal: null,
      busy: false,
    });
  };

  const cancel = useCallback(() => setCounting(null), []);

  const confirm = async (text: CashCountText) => {
    setCounting((now) => now && { ...now, busy: true, refusal: null });
    const outcome = await closeTheDay(text);
    if (!outcome.ok) {
      console.warn(`[counter] ${outcome.reason}`);
      setCounting((now) => now && { ...now, busy: false, refusal: outcome.reason });
      return;
    }
    setCounting(null);
    setNote("Printing the Z report…");
    setNote(printNote(await platform().printing.ticket(outcome.document, "saved")));
  };

  const closedAt = close ? ticketDateTime(new Date(close.created_at)).time.slice(0, 5) : "";
  return (
    <div class="close-day">
      {close ? (
        <div class="close-day-closed" role="status">
          <Lock size={16} aria-hidden="true" />
          <p>
            {`Day closed at ${closedAt}: counted ${formatMoney(close.counted, props.symbol)}, expected ${formatMoney(close.expected, props.symbol)}, difference ${formatSignedMoney(close.difference, props.symbol)}. No tickets are sold until an admin reopens the day.`}
          </p>
          <button type="button" class="btn btn-outline" onClick={() => void printReport(close)}>
            <Printer size={16} aria-hidden="true" />
            Print Z report
          </button>
        </div>
      ) : (
        <button
          type="button"
          class="btn btn-primary close-day-button"
          onClick={() => void startCount()}
        >
          <Lock size={16} aria-hidden="true" />
          Close Day
        </button>
      )}
      {note && (
        <p class="close-day-note" role="status">
          {note}
        </p>
      )}
      {/* Shown once the day is read, so the floats start at the last close's. */}
      {counting?.figures && (
        <CashCountDialog
          symbol={props.symbol}
          figures={counting.figures}
          lastFloat={counting.lastFloat}
          refusal={counting.refusal}
          busy={counting.busy}
          onCancel={cancel}
          onClose={(text) => void confirm(text)}
        />
      )}
    </div>
  );
}
