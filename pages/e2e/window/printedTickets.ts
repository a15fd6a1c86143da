// The tickets the window printed, as the printer received them: every install prints
// through GTK's "Print to File" (printToFile.ts), which writes each ticket over
// "ticket.pdf" in the install's folder. A ticket counts once its file reads with a number;
// the file is then removed, so each print is counted once, however often it is looked at.

import { execFileSync } from "node:child_process";
import { existsSync, rmSync } from "node:fs";
import { join } from "node:path";
import type { WindowApp } from "./harness";

/** A ticket number of either form: a counter alone's, or a venue counter's with its code. */
export const PRINTED_NUMBER = /\d{8}-ZUVO-(?:[A-Z][A-Z0-9]{0,3}-)?\d{3,}/;

export class PrintedTickets {
  private readonly pdf: string;

  constructor(app: WindowApp) {
    this.pdf = join(app.folder, "ticket.pdf");
  }

  /** Forgets the last printed file, so the next ticket's is told apart from it. */
  clear(): void {
    rmSync(this.pdf, { force: true });
  }

  /** The number of a ticket printed since the last call, if one was. */
  take(): string | undefined {
    if (!existsSync(this.pdf)) return undefined;
    let text: string;
    try {
      text = execFileSync("pdftotext", [this.pdf, "-"], {
        stdio: ["ignore", "pipe", "ignore"],
      }).toString();
    } catch {
      return undefined; // still being written
    }
    const number = PRINTED_NUMBER.exec(text)?.[0];
    if (!number) return undefined;
    // A print still writing goes on into the removed file; the next print makes a new one.
    this.clear();
    return number;
  }
}
