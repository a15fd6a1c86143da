import { Printer, TriangleAlert } from "lucide-preact";
import { createPortal } from "preact/compat";
import { useEffect, useRef } from "preact/hooks";
import type { PaymentMethod } from "../store/types";
import { formatMoney } from "../reports/text";
import type { BreakdownLine } from "../printing/party";
import { PriceBreakdown } from "./PriceBreakdown";
import { UpiCode } from "./UpiCode";
import "./confirm-print-dialog.css";

export interface RecordingFailure {
  reason: string;
}

interface Props {
  lines: BreakdownLine[];
  persons: number;
  total: number;
  symbol: string;
  color: string;
  payment: PaymentMethod;
  /** The UPI payment link to show as a code; null shows none. */
  upi: { link: string; payee: string } | null;
  failure: RecordingFailure | null;
  onCancel: () => void;
  onPrint: () => void;
}

/**
 * A write that fails twice is the disk or the database file (full, refused, damaged):
 * nothing at the counter mends that, and every further ticket would fail the same way.
 */
const REPEATED_FAILURE_ADVICE =
  "If it fails again, the records cannot be saved (for example, the disk is full): stop issuing tickets and call the administrator.";

function FailureNotice({ failure }: { failure: RecordingFailure }) {
  return (
    <div class="confirm-failure" role="alert">
      <TriangleAlert size={18} aria-hidden="true" />
      <div>
        <strong>The ticket was NOT recorded and nothing was printed.</strong>
        <p>{`Reason: ${failure.reason}`}</p>
        <p>{`No ticket number was used. The counts are kept: press Print to try again. ${REPEATED_FAILURE_ADVICE}`}</p>
      </div>
    </div>
  );
}

/** Asks before a ticket is recorded and printed; Enter confirms at once. */
export function ConfirmPrintDialog(props: Props) {
  const printButton = useRef<HTMLButtonElement>(null);
  const card = useRef<HTMLDivElement>(null);
  const { onCancel } = props;

  useEffect(() => {
    printButton.current?.focus();
  }, []);

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape") {
        e.preventDefault();
        onCancel();
      } else if (e.key === "Tab") {
        // Keep the keyboard inside the modal card.
        const buttons = [...(card.current?.querySelectorAll("button") ?? [])];
        const first = buttons[0];
        const last = buttons[buttons.length - 1];
        if (!first || !last) return;
        if (e.shiftKey && document.activeElement === first) {
          e.preventDefault();
          last.focus();
        } else if (!e.shiftKey && document.activeElement === last) {
          e.preventDefault();
          first.focus();
        }
      }
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [onCancel]);

  const totalText = formatMoney(props.total, props.symbol);
  // On the body, so no animated or sticky part of the page can cover the dialog.
  return createPortal(
    <div
      class="confirm-backdrop"
      onClick={(e) => {
        if (e.target === e.currentTarget) onCancel();
      }}
    >
      <div
        ref={card}
        class="confirm-card"
        role="dialog"
        aria-modal="true"
        aria-labelledby="confirm-print-title"
      >
        <ol class="confirm-steps">
          <li class="confirm-step">
            <span class="confirm-step-dot" aria-hidden="true" />
            Select tickets
          </li>
          <li class="confirm-step-sep" aria-hidden="true">
            ›
          </li>
          <li class="confirm-step active" aria-current="step">
            <span class="confirm-step-dot" aria-hidden="true" />
            Confirm & print
          </li>
        </ol>
        <div class="confirm-heading">
          <span
            class="confirm-heading-icon"
            aria-hidden="true"
            style={{ color: props.color, background: `${props.color}22` }}
          >
            <Printer size={20} />
          </span>
          <h2 id="confirm-print-title">Confirm & Print</h2>
        </div>
        <PriceBreakdown
          lines={props.lines}
          persons={props.persons}
          total={props.total}
          symbol={props.symbol}
          color={props.color}
        >
          <div class="confirm-payment">
            <span>Payment</span>
            <span class={`payment-chip payment-chip-${props.payment}`}>
              {props.payment === "upi" ? "📱 UPI" : "💵 Cash"}
            </span>
          </div>
        </PriceBreakdown>
        {props.upi && (
          <UpiCode link={props.upi.link} payee={props.upi.payee} amountText={totalText} />
        )}
        {props.failure && <FailureNotice failure={props.failure} />}
        <div class="confirm-actions">
          <button type="button" class="btn btn-outline" onClick={onCancel}>
            Cancel
          </button>
          <button
            ref={printButton}
            type="button"
            class="btn confirm-print"
            style={{ background: props.color, borderColor: props.color }}
            aria-label={`Confirm and print ticket — total ${totalText}`}
            onClick={props.onPrint}
          >
            <Printer size={18} aria-hidden="true" />
            Print
          </button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
