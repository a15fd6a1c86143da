// Listens for the ticket panel's keys on the whole page, so they work before anything has
// the focus; they stand aside while a text field, a dialog or another panel's control has it.

import { useEffect, useRef, type MutableRef } from "preact/hooks";
import { counterKeyAction, isTextEntry, type CounterKeyAction } from "./counterKeys";

interface Options {
  panel: MutableRef<HTMLElement | null>;
  /** True while the panel's own dialog is open: its keys are the dialog's. */
  blocked: () => boolean;
  /** Does what the key asks; `focused` is the element that had the focus. */
  onAction: (action: CounterKeyAction, focused: Element | null) => void;
}

/** The page's main area or nothing at all has the focus: the keys are the panel's. */
function isNowhere(element: Element | null): boolean {
  return element === null || element === document.body || element.id === "main-content";
}

export function useCounterKeys(options: Options): void {
  const latest = useRef(options);
  latest.current = options;

  useEffect(() => {
    const onKeyDown = (e: KeyboardEvent) => {
      if (e.defaultPrevented || e.repeat) return;
      const action = counterKeyAction(e);
      if (action === null) return;
      const { panel, blocked, onAction } = latest.current;
      const focused = document.activeElement;
      if (isTextEntry(focused) || blocked()) return;
      if (!isNowhere(focused) && !panel.current?.contains(focused)) return;
      // Enter on a button or link of the panel (Reset, Cash, UPI…) is that control's own.
      if (
        action.kind === "confirm" &&
        (focused instanceof HTMLButtonElement || focused instanceof HTMLAnchorElement)
      ) {
        return;
      }
      e.preventDefault();
      onAction(action, focused);
    };
    document.addEventListener("keydown", onKeyDown);
    return () => document.removeEventListener("keydown", onKeyDown);
  }, []);
}
