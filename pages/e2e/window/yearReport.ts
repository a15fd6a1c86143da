// A year of tickets in a filled folder, and the Reports tab's year over it in the window:
// used by the window test of an export built while the counter sells, and by its
// measurements.

import { join } from "node:path";
import { openAdmin, openTab } from "./adminSteps";
import { COUNTER_READY } from "./coldStart";
import { start, waitUntil, type WindowApp } from "./harness";
import { prepareFolder, RecordFiller } from "./recordsFill";
import { reachScreen } from "./screenReached";

/** Fills a folder with `tickets` tickets spread over the year up to today. */
export async function fillYear(folder: string, tickets: number): Promise<void> {
  prepareFolder(folder);
  const perDay = Math.max(1, Math.ceil(tickets / 365));
  const filler = new RecordFiller(folder, {
    perDay,
    today: perDay,
    commissionsPerDay: 1,
    expensesPerDay: 1,
    batchRows: 5_000,
  });
  await filler.writeStartRows();
  await filler.fillTo(tickets);
  await filler.close();
}

/**
 * The window over a filled folder, signed in to the admin console. A window that does not
 * get there is ended here, so that its folder (and the document portal's mount in it) goes.
 */
export async function openFilled(folder: string): Promise<WindowApp> {
  const app = await start({ folder });
  try {
    await reachScreen(app, "the counter", COUNTER_READY, 60_000);
    await openAdmin(app);
    await openTab(app, "reports");
    await reachScreen(app, "the Reports tab", ".filter-pill");
    return app;
  } catch (error) {
    await app.stop();
    throw error;
  }
}

/**
 * Chooses "This Year" (from another period) and gives the page's time from the press
 * to the frame that shows the year: its month breakdown and its first ticket lines.
 */
export async function yearPaintMs(app: WindowApp): Promise<number> {
  return app.executeAsyncScript<number>(`
    const done = arguments[arguments.length - 1];
    const pill = (name) => [...document.querySelectorAll(".filter-pill")].find((b) => b.textContent === name);
    const shown = () =>
      /^Monthly Analysis/.test(document.getElementById("report-breakdown-title")?.textContent ?? "") &&
      document.querySelector(".report-tickets .ticket-number") !== null;
    pill("Today").click();
    const settle = () => {
      if (/^Monthly/.test(document.getElementById("report-breakdown-title")?.textContent ?? "")) {
        requestAnimationFrame(settle);
        return;
      }
      const began = performance.now();
      pill("This Year").click();
      const look = () => (shown() ? done(performance.now() - began) : requestAnimationFrame(look));
      requestAnimationFrame(look);
    };
    requestAnimationFrame(settle);`);
}

/** Presses the sales report's export and saves the file when the Save dialog asks. */
/** An export's time, press to file saved, and the part the Save dialog's automation took. */
export interface ExportTimes {
  wholeMs: number;
  /** From the dialog seen open to it seen closed: the path typed by xdotool. */
  dialogMs: number;
  /** From the press to the dialog seen open. */
  toDialogMs: number;
  /** From the dialog seen closed to the export's progress gone. */
  afterDialogMs: number;
}

export async function exportYear(
  app: WindowApp,
  format: "pdf" | "xlsx",
  target: string,
): Promise<ExportTimes> {
  const button = format === "pdf" ? ".report-export-pdf" : ".report-export-xlsx";
  const began = performance.now();
  await app.click(await app.waitForElement(button));
  const { shownAt, closedAt } = await app.answerFileDialog(target, 300_000);
  await waitUntil(
    "the export to end",
    async () => ((await app.findElements(".export-progress")).length === 0 ? true : undefined),
    60_000,
    20,
  );
  const ended = performance.now();
  return {
    wholeMs: ended - began,
    dialogMs: closedAt - shownAt,
    toDialogMs: shownAt - began,
    afterDialogMs: ended - closedAt,
  };
}

export const targetIn = (app: WindowApp, name: string) => join(app.folder, name);

/**
 * The ticket's print may ask for a printer (a dialog titled "Print"): cancelled here, so
 * that the only dialog left is the report's Save dialog.
 */
export async function closePrintDialog(app: WindowApp): Promise<void> {
  const printDialog = async () => {
    const ids = await app
      .xdotool("search", "--onlyvisible", "--pid", String(app.pid() ?? 0))
      .catch(() => "");
    for (const id of ids.split("\n").filter(Boolean)) {
      if (/print/i.test(await app.xdotool("getwindowname", id).catch(() => ""))) return id;
    }
    return undefined;
  };
  const dialog = await waitUntil("a print dialog", printDialog, 5_000).catch(() => undefined);
  if (dialog === undefined) return;
  await app.xdotool("windowfocus", "--sync", dialog);
  await app.xdotool("key", "Escape");
  await waitUntil("the print dialog to close", async () =>
    (await printDialog()) ? undefined : true,
  );
}

const CONFIRM = 'button[aria-label^="Confirm and print ticket"]';

/**
 * Sells one ticket of one person at the counter and gives the page's time from the press
 * on the confirm dialog's Print to the frame that shows the ticket recorded.
 */
export async function saleMs(app: WindowApp): Promise<number> {
  await app.executeScript(
    `if (window.__sales) return;
     window.__sales = [];
     document.addEventListener("click", (event) => {
       if (event.target instanceof Element && event.target.closest(arguments[0])) window.__saleClick = performance.now();
     }, true);
     new MutationObserver(() => {
       const shown = document.querySelector(".success-number")?.textContent;
       if (shown && shown !== window.__lastSale && window.__saleClick !== undefined) {
         window.__lastSale = shown;
         window.__sales.push(performance.now() - window.__saleClick);
       }
     }).observe(document.body, { subtree: true, childList: true, characterData: true });`,
    CONFIRM,
  );
  const before = await app.executeScript<number>("return window.__sales.length;");
  // Pressed in the page: a notice of the ticket's printing may lie over the counter.
  const press = async (css: string) => {
    await app.waitForElement(css);
    await app.executeScript("document.querySelector(arguments[0]).click();", css);
  };
  await press(COUNTER_READY);
  await press('button[aria-label^="Generate and print ticket"]');
  await press(CONFIRM);
  // WebDriver hands a script's undefined back as null, which would end the wait at once.
  const took = await waitUntil(
    "the ticket to show as recorded",
    async () =>
      (await app.executeScript<number | null>(
        "return window.__sales.length > arguments[0] ? window.__sales.at(-1) : null;",
        before,
      )) ?? undefined,
    60_000,
    25,
  );
  await closePrintDialog(app);
  return took;
}
