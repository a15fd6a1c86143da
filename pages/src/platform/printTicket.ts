// Prints a ticket document through a hidden frame of the counter page, sized to
// the 2-inch roll, so the operator sees nothing but the system's print dialog.

import { createHiddenFrame } from "./hiddenFrame";

export const PRINT_FRAME_ID = "__ticket_print_frame__";
/** Lets the frame lay out (and its logo load) before the print dialog takes it. */
export const PRINT_DELAY_MS = 300;

function removeFrame(): void {
  document.getElementById(PRINT_FRAME_ID)?.remove();
}

/** The 2-inch roll's printable width, and room for any ticket's length. */
export const TICKET_FRAME_SIZE = { width: "192px", height: "600px" };

/**
 * Puts the ticket into a fresh hidden frame sized to the 2-inch roll, in place of any
 * earlier one; null (and no frame left) when the frame offers no document.
 */
export function createTicketFrame(html: string): HTMLIFrameElement | null {
  removeFrame();
  return createHiddenFrame(html, TICKET_FRAME_SIZE, PRINT_FRAME_ID);
}

/** Starts printing and returns at once; the print dialog comes up about 300 ms later. */
export function printTicketDocument(html: string): void {
  const frame = createTicketFrame(html);
  if (!frame) return;

  const cleanUp = () => {
    removeFrame();
    window.removeEventListener("afterprint", cleanUp);
  };
  window.addEventListener("afterprint", cleanUp);

  window.setTimeout(() => {
    // A later ticket has taken the frame's place within the wait: that one prints.
    if (!frame.isConnected) return;
    // The print dialog takes the focus; an operator may meanwhile have opened the next dialog.
    const focused = document.activeElement;
    try {
      const view = frame.contentWindow;
      if (!view) throw new Error("the print frame has no window");
      view.focus();
      view.print();
      if (focused instanceof HTMLElement && focused !== document.body && focused.isConnected) {
        focused.focus();
      }
    } catch {
      const fallback = window.open("", "_blank");
      if (fallback) {
        fallback.document.write(html);
        fallback.document.close();
      }
      cleanUp();
    }
  }, PRINT_DELAY_MS);
}
