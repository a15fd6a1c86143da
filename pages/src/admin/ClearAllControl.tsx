import { Trash2, TriangleAlert } from "lucide-preact";
import { useEffect, useState } from "preact/hooks";
import { transactionSpan } from "../store";
import { clearAllScope } from "./clearAll";

interface Props {
  /** Tickets stored in every period. */
  storedTickets: number;
  open: boolean;
  onOpen: (open: boolean) => void;
  onConfirm: () => void;
  busy: boolean;
}

/** "Clear All" and, in its place once pressed, "Delete all?" with what goes, "Yes" and "No". */
export function ClearAllControl({ storedTickets, open, onOpen, onConfirm, busy }: Props) {
  const [scope, setScope] = useState<string | null>(null);
  useEffect(() => {
    if (!open) return;
    let live = true;
    setScope(null);
    transactionSpan().then(
      (span) => live && setScope(clearAllScope(span)),
      () => live && setScope(`${storedTickets} transactions of every period will be deleted.`),
    );
    return () => {
      live = false;
    };
  }, [open, storedTickets]);

  if (!open) {
    return (
      <button
        type="button"
        class="clear-all"
        disabled={storedTickets === 0}
        onClick={() => onOpen(true)}
      >
        <Trash2 size={15} aria-hidden="true" />
        Clear All
      </button>
    );
  }
  return (
    <div class="clear-all-confirm" role="group" aria-label="Clear all transactions">
      <TriangleAlert size={16} aria-hidden="true" class="clear-all-warning" />
      <span class="clear-all-question">Delete all?</span>
      <button
        type="button"
        class="clear-all-yes"
        disabled={busy || scope === null}
        onClick={onConfirm}
      >
        Yes
      </button>
      <button type="button" class="clear-all-no" disabled={busy} onClick={() => onOpen(false)}>
        No
      </button>
      <span class="clear-all-scope">{scope ?? "Counting the stored transactions…"}</span>
    </div>
  );
}
