import { Ban, TriangleAlert } from "lucide-preact";
import { createPortal } from "preact/compat";
import { useEffect, useRef, useState } from "preact/hooks";
import { MAX_REASON_TEXT } from "../store";
import { VOID_REASONS, type VoidReason } from "../store/types";

/** What the dialog hands over: the reason, and the words that go with "Other". */
export interface VoidChoice {
  reason: VoidReason | null;
  otherText: string;
}
import "./void-ticket-dialog.css";
import { useEscapeToCancel } from "./useEscapeToCancel";

interface Props {
  number: string;
  /** Why the last try was refused; null before any. */
  refusal: string | null;
  busy: boolean;
  onCancel: () => void;
  onConfirm: (choice: VoidChoice) => void;
}

/**
 * "Void ticket <number>": a reason to choose, words of its own with "Other", and the
 * confirm button; the counter's and the admin's voids ask the same.
 */
export function VoidTicketDialog(props: Props) {
  const [reason, setReason] = useState<VoidReason | null>(null);
  const [otherText, setOtherText] = useState("");
  const first = useRef<HTMLInputElement>(null);
  const { onCancel } = props;

  useEffect(() => first.current?.focus(), []);

  useEscapeToCancel(onCancel);

  const ready = reason !== null && (reason !== "Other" || otherText.trim() !== "");
  return createPortal(
    <div
      class="void-backdrop"
      onClick={(e) => {
        if (e.target === e.currentTarget) onCancel();
      }}
    >
      <form
        class="void-card"
        role="dialog"
        aria-modal="true"
        aria-labelledby="void-ticket-title"
        onSubmit={(e) => {
          e.preventDefault();
          if (ready && !props.busy) props.onConfirm({ reason, otherText });
        }}
      >
        <h2 id="void-ticket-title">{`Void ticket ${props.number}`}</h2>
        <p class="void-note">
          The ticket stays in the records, out of the day's revenue and counts, with the reason.
        </p>
        <fieldset class="void-reasons">
          <legend>Reason</legend>
          {VOID_REASONS.map((r, i) => (
            <label key={r} class="void-reason">
              <input
                ref={i === 0 ? first : undefined}
                type="radio"
                name="void-reason"
                value={r}
                checked={reason === r}
                onChange={() => setReason(r)}
              />
              {r}
            </label>
          ))}
          {reason === "Other" && (
            <input
              type="text"
              class="void-other"
              aria-label="Other reason"
              placeholder="Why, in a few words"
              maxLength={MAX_REASON_TEXT}
              value={otherText}
              onInput={(e) => setOtherText(e.currentTarget.value)}
            />
          )}
        </fieldset>
        {props.refusal && (
          <div class="void-failure" role="alert">
            <TriangleAlert size={18} aria-hidden="true" />
            <div>
              <strong>The ticket was NOT voided.</strong>
              <p>{props.refusal}</p>
            </div>
          </div>
        )}
        <div class="void-actions">
          <button type="button" class="btn btn-outline" onClick={onCancel}>
            Cancel
          </button>
          <button type="submit" class="btn void-confirm" disabled={!ready || props.busy}>
            <Ban size={16} aria-hidden="true" />
            Void ticket
          </button>
        </div>
      </form>
    </div>,
    document.body,
  );
}
