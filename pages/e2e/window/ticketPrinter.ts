// The counter's ticket printer in the real window, for its test and its measurement: GTK's
// "Print to File" printer stands in for the receipt printer, and the saved choice
// (printers.json beside the executable) says which file each ticket goes to.

import { execFileSync } from "node:child_process";
import {
  closeSync,
  existsSync,
  openSync,
  readFileSync,
  readSync,
  statSync,
  writeFileSync,
} from "node:fs";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { start, waitUntil, type WindowApp } from "./harness";
import { printToFileChoices } from "./printToFile";

export interface IssuedTicket {
  number: string;
  /** The total as the confirmation showed it, without the currency symbol, e.g. "200.00". */
  amount: string;
}

export interface SavedPrinter {
  printer: string;
  settings: Record<string, string>;
  paper: { name: string; width_mm: number; height_mm: number; [key: string]: unknown };
}

export function printersFile(app: WindowApp): string {
  return join(app.settingsDir, "printers.json");
}

export function savedTicketPrinter(app: WindowApp): SavedPrinter | null {
  if (!existsSync(printersFile(app))) return null;
  const saved = JSON.parse(readFileSync(printersFile(app), "utf8")) as {
    ticket: SavedPrinter | null;
  };
  return saved.ticket;
}

/** Changes the saved ticket printer as `change` says; the host reads it at the next ticket. */
export function changeSavedTicketPrinter(app: WindowApp, change: (saved: SavedPrinter) => void) {
  const saved = JSON.parse(readFileSync(printersFile(app), "utf8")) as { ticket: SavedPrinter };
  change(saved.ticket);
  writeFileSync(printersFile(app), JSON.stringify(saved, null, 2));
}

/** Points the saved Print to File printer at `pdf`. */
export function printTicketsTo(app: WindowApp, pdf: string) {
  changeSavedTicketPrinter(app, (ticket) => {
    ticket.settings["output-uri"] = `file://${pdf}`;
  });
}

/**
 * The first start's folder dialog answered with the default folders, then the recovery key of
 * the data key made at this start kept; its text is given back.
 */
export async function acceptDefaultFolders(app: WindowApp): Promise<string> {
  await app.click(
    await app.waitForElement(
      '[role="dialog"][aria-labelledby="storage-title"] .storage-actions button:first-child',
    ),
  );
  return keepRecoveryKey(app);
}

/**
 * The recovery key that a first start shows once, read and closed as a person would after
 * writing it down; its text is given back.
 */
export async function keepRecoveryKey(app: WindowApp): Promise<string> {
  const dialog = '[role="dialog"][aria-labelledby="recovery-key-title"]';
  // The dialog fades in: its text is read from the page, not from what is painted yet.
  const key = await waitUntil("the recovery key's text", () =>
    app.executeScript<string | false>(
      `return document.querySelector('${dialog} .recovery-key-text')?.textContent || false;`,
    ),
  );
  await app.click(await app.waitForElement(`${dialog} .recovery-key-actions .btn-primary`));
  await waitUntil(
    "the recovery key's dialog to close",
    async () => (await app.findElements(dialog)).length === 0,
  );
  return key.replace(/\s+/g, "");
}

/**
 * Starts the program at the counter with the default folders and a ticket printer already
 * chosen, as the first ticket's dialog would have saved it: GTK's "Print to File" on the roll.
 */
export async function startAtCounterPrintingToFile(): Promise<WindowApp> {
  const app = await start();
  await acceptDefaultFolders(app);
  await writeFile(printersFile(app), printToFileChoices(app.folder));
  return app;
}

/**
 * Counts `persons` members and opens the confirmation; `confirm` then presses its Print
 * (timed by the measurement) and the ticket's number is read from the success banner.
 */
export async function prepareTicket(app: WindowApp, persons: number) {
  const increase = await app.waitForElement('button[aria-label="Increase Members count"]');
  for (let i = 0; i < persons; i++) await app.click(increase);
  const word = persons === 1 ? "person" : "persons";
  await app.click(
    await app.waitForElement(
      `button[aria-label="Generate and print ticket for ${persons} ${word}"]`,
    ),
  );
  const print = await app.waitForElement('button[aria-label^="Confirm and print ticket"]');
  const label = await app.executeScript<string | null>(
    "return arguments[0].getAttribute('aria-label');",
    print,
  );
  const amount = /total \D*([\d.]+)$/.exec(label ?? "")?.[1];
  if (!amount) throw new Error(`no total in the Print button's label: ${label}`);
  const previous = await app.executeScript<string | null>(
    "return document.querySelector('.success-number')?.textContent ?? null;",
  );
  return {
    amount,
    /** Presses Print only, for a ticket whose success banner may never show. */
    press: () => app.click(print),
    confirm: async (): Promise<IssuedTicket> => {
      await app.click(print);
      const number = await waitUntil(
        "the ticket's number",
        async () => {
          const shown = await app.executeScript<string | null>(
            "return document.querySelector('.success-number')?.textContent ?? null;",
          );
          return shown !== null && shown !== previous ? shown : undefined;
        },
        60_000,
      );
      return { number, amount };
    },
  };
}

/** Waits until `pdf` is a whole PDF (pdfinfo reads it). */
export async function waitForPdf(pdf: string, timeoutMs = 30_000, intervalMs = 50) {
  await waitUntil(
    `the printed ticket ${pdf}`,
    () => existsSync(pdf) && statSync(pdf).size > 0 && pdfReadable(pdf),
    timeoutMs,
    intervalMs,
  );
}

/** Whether the file ends in a PDF's end-of-file mark: cairo writes it last. */
export function pdfWhole(pdf: string): boolean {
  if (!existsSync(pdf)) return false;
  const size = statSync(pdf).size;
  if (size < 16) return false;
  const tail = Buffer.alloc(16);
  const file = openSync(pdf, "r");
  try {
    readSync(file, tail, 0, 16, size - 16);
  } finally {
    closeSync(file);
  }
  return tail.toString("latin1").includes("%%EOF");
}

function pdfReadable(pdf: string): boolean {
  try {
    execFileSync("pdfinfo", [pdf], { stdio: "pipe" });
    return true;
  } catch {
    return false;
  }
}

/** The first page's width and height in millimetres, as pdfinfo gives them. */
export function pdfPageSizeMm(pdf: string): { width: number; height: number; pages: number } {
  const info = execFileSync("pdfinfo", [pdf]).toString();
  const size = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info);
  const pages = /Pages:\s+(\d+)/.exec(info);
  if (!size || !pages) throw new Error(`pdfinfo gave no page size for ${pdf}:\n${info}`);
  const mm = (pts: string) => (Number(pts) * 25.4) / 72;
  return { width: mm(size[1]!), height: mm(size[2]!), pages: Number(pages[1]) };
}

export function pdfText(pdf: string): string {
  return execFileSync("pdftotext", ["-layout", pdf, "-"]).toString();
}

/** The program's windows other than the page window: GTK's dialogs, when one is open. */
export async function dialogWindows(app: WindowApp): Promise<string[]> {
  const pid = app.pid();
  if (pid === undefined) throw new Error("the program is not running");
  const found = await app.xdotool("search", "--onlyvisible", "--pid", String(pid)).catch(() => "");
  const dialogs: string[] = [];
  for (const id of found.split("\n").filter(Boolean)) {
    const name = await app.xdotool("getwindowname", id).catch(() => "");
    if (name !== "" && name !== "ZUVO Duzov") dialogs.push(id);
  }
  return dialogs;
}

/**
 * Waits for GTK's print dialog, picks its first printer (Down in the printer list) and
 * prints (Return on the printer), as an operator would.
 */
export async function answerPrintDialog(app: WindowApp, screenshot?: string) {
  const dialog = await waitUntil("the print dialog", async () => (await dialogWindows(app))[0]);
  await app.xdotool("windowfocus", "--sync", dialog);
  // The dialog lists its printers a moment after it opens; Print answers once one is chosen.
  await waitUntil(
    "the print dialog to take the Print key",
    async () => {
      if (!(await dialogWindows(app)).includes(dialog)) return true;
      if (screenshot) await app.screenshotScreen(screenshot);
      await app.xdotool("key", "--clearmodifiers", "Down", "Return");
      await new Promise((done) => setTimeout(done, 300));
      return !(await dialogWindows(app)).includes(dialog);
    },
    20_000,
    0,
  );
}

export const screenshotFolder = fileURLToPath(
  new URL("../../test-results/screenshots/", import.meta.url),
);
