// Test-side watch on the ticket printing: an init script swaps the print call of
// every ticket frame for a recorder (or, for a printer that fails, for a throw), and
// notes when "Print" was pressed.

import type { BrowserContext, Page } from "playwright-core";
import { PRINT_DELAY_MS } from "../../src/platform/printTicket";

export interface PrintCall {
  /** performance.now() of the print call. */
  at: number;
  /** performance.now() of the last press of the dialog's Print button. */
  pressedAt: number;
  ticket: string;
}

export interface PrintWatchOptions {
  /** The print call throws, as with no printer. */
  failing?: boolean;
  /**
   * The page's wait before printing, in place of its own: a test of what happens
   * within the wait stretches it so that a loaded machine's slow clicks stay inside.
   */
  printWaitMs?: number;
}

export async function watchPrinting(
  context: BrowserContext,
  { failing = false, printWaitMs }: PrintWatchOptions = {},
): Promise<void> {
  const options = { failing, printWaitMs: printWaitMs ?? null, pageWaitMs: PRINT_DELAY_MS };
  await context.addInitScript(({ failing, printWaitMs, pageWaitMs }) => {
    if (printWaitMs !== null) {
      const pageSetTimeout = window.setTimeout.bind(window);
      window.setTimeout = ((handler: TimerHandler, delay?: number, ...rest: unknown[]) =>
        pageSetTimeout(
          handler,
          delay === pageWaitMs ? printWaitMs : delay,
          ...rest,
        )) as typeof window.setTimeout;
    }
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
  }, options);
}

export function printCalls(page: Page): Promise<PrintCall[]> {
  return page.evaluate(() => (window as unknown as { __printCalls: PrintCall[] }).__printCalls);
}
