// Escape cancels the open dialog wherever the focus is in the page: a dialog of the counter
// must go away at one key, even when the focus was left on the page behind it.

import { useEffect } from "preact/hooks";

export function useEscapeToCancel(onCancel: () => void): void {
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape") {
        e.preventDefault();
        onCancel();
      }
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [onCancel]);
}
