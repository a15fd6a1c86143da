// Test-side watch on the ticket printing: an init script swaps the print call of
// every ticket frame for a recorder (or, for a printer that fails, for a throw), and
// notes when "Print" was pressed.

import type { BrowserContext, Page } from "playwright-core";

export interface PrintCall {
  /** performance.now() of the print call. */
  at: number;
  /** performance.now() of the last press of the dialog's Print button. */
  pressedAt: number;
  ticket: string;
}

export async function watchPrinting(
  context: BrowserContext,
  { failing = false }: { failing?: boolean } = {},
): Promise<void> {
  await context.addInitScript((failing: boolean) => {
    const calls: PrintCall[] = [];
    let pressedAt = 0;
    Object.assign(window, { __printCalls: calls });
    document.addEventListener(
      "click",
      (event) => {
        const target = event.target as Element | null;
        const label = target?.closest("button")?.getAttribute("aria-label") ?? "";
        if (label.startsWith("Confirm and print ticket")) pressedAt = performance.now();
      },
      true,
    );
    // The frame's window is looked up when the page prints, so the recorder goes in then.
    const contentWindow = Object.getOwnPropertyDescriptor(
      HTMLIFrameElement.prototype,
      "contentWindow",
    )!;
    Object.defineProperty(HTMLIFrameElement.prototype, "contentWindow", {
      configurable: true,
      get(this: HTMLIFrameElement) {
        const view = contentWindow.get!.call(this) as Window | null;
        if (view && this.id === "__ticket_print_frame__") {
          view.print = () => {
            if (failing) throw new Error("no printer");
            calls.push({
              at: performance.now(),
              pressedAt,
              ticket: this.contentDocument?.querySelector(".ticket")?.textContent ?? "",
            });
          };
        }
        return view;
      },
    });
  }, failing);
}

export function printCalls(page: Page): Promise<PrintCall[]> {
  return page.evaluate(() => (window as unknown as { __printCalls: PrintCall[] }).__printCalls);
}
