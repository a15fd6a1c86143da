import type { ComponentChildren } from "preact";
import { createPortal } from "preact/compat";
import { useEffect, useRef } from "preact/hooks";
import "./modal.css";

interface Props {
  labelledBy: string;
  describedBy?: string;
  /** Opacity of the black backdrop. */
  shade: 0.5 | 0.6;
  /** Escape does this; a modal that must be completed leaves it out. */
  onEscape?: () => void;
  children: ComponentChildren;
}

const FOCUSABLE = "input:not([disabled]), select:not([disabled]), button:not([disabled])";

/** A modal card over the whole window that keeps the keyboard inside it. */
export function Modal({ labelledBy, describedBy, shade, onEscape, children }: Props) {
  const card = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const opener = document.activeElement as HTMLElement | null;
    card.current?.querySelector<HTMLElement>(FOCUSABLE)?.focus();
    return () => opener?.focus?.();
  }, []);

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape" && onEscape) {
        e.preventDefault();
        onEscape();
      } else if (e.key === "Tab") {
        const items = [...(card.current?.querySelectorAll<HTMLElement>(FOCUSABLE) ?? [])];
        const first = items[0];
        const last = items[items.length - 1];
        if (!first || !last) return;
        const inside = card.current?.contains(document.activeElement) ?? false;
        if (e.shiftKey && (document.activeElement === first || !inside)) {
          e.preventDefault();
          last.focus();
        } else if (!e.shiftKey && (document.activeElement === last || !inside)) {
          e.preventDefault();
          first.focus();
        }
      }
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [onEscape]);

  // On the body, so no animated or sticky part of the page can cover it.
  return createPortal(
    <div class="admin-modal-backdrop" style={{ background: `rgba(0, 0, 0, ${shade})` }}>
      <div
        ref={card}
        class="admin-modal-card"
        role="dialog"
        aria-modal="true"
        aria-labelledby={labelledBy}
        aria-describedby={describedBy}
      >
        {children}
      </div>
    </div>,
    document.body,
  );
}
