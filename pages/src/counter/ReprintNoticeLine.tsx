import { CircleCheck, TriangleAlert, X } from "lucide-preact";
import type { ReprintNotice } from "./useReprint";

/** What became of the last reprint asked for: done, or refused with the reason. */
export function ReprintNoticeLine(props: { notice: ReprintNotice; onDismiss: () => void }) {
  const { notice } = props;
  if (notice === null) return null;
  return (
    <div
      class={notice.ok ? "reprint-notice" : "reprint-notice reprint-notice-refused"}
      role={notice.ok ? "status" : "alert"}
    >
      {notice.ok ? (
        <CircleCheck size={18} aria-hidden="true" />
      ) : (
        <TriangleAlert size={18} aria-hidden="true" />
      )}
      <span>{notice.text}</span>
      <button
        type="button"
        class="icon-button"
        aria-label="Dismiss the reprint message"
        onClick={props.onDismiss}
      >
        <X size={14} aria-hidden="true" />
      </button>
    </div>
  );
}
