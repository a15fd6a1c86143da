// Every message the page posts is answered, also after a ticket's print dialog was cancelled
// while the page was busy talking to the host: the folder, backup and print commands that
// share the window's main lane keep answering, and each of the admin's long actions ends with
// its message.

import { rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { goToAdmin, openAdmin, waitForText } from "./adminSteps";
import { start, waitUntil, type ElementRef, type WindowApp } from "./harness";
import { printToFileChoices } from "./printToFile";
import {
  acceptDefaultFolders,
  dialogWindows,
  pdfText,
  prepareTicket,
  printersFile,
  savedTicketPrinter,
  waitForPdf,
} from "./ticketPrinter";

let app: WindowApp;

beforeAll(async () => {
  app = await start();
  rmSync(printersFile(app), { force: true });
  await acceptDefaultFolders(app);
});

afterAll(async () => {
  await app?.stop();
});

/** Calls a main-lane command, racing it against `patienceMs` in the page. */
async function answeredWithin(command: string, patienceMs = 4_000) {
  return app.executeAsyncScript<{ answered: boolean; text: string }>(
    `const [command, patience, done] = arguments;
     const timer = setTimeout(() => done({ answered: false, text: "" }), patience);
     window.__DUZOV_HOST__.invoke(command, {}).then(
       (value) => { clearTimeout(timer); done({ answered: true, text: JSON.stringify(value) }); },
       (error) => { clearTimeout(timer); done({ answered: true, text: String(error) }); });`,
    command,
    patienceMs,
  );
}

describe("the window's command lanes", () => {
  test("answer every message after a print dialog cancelled while the page is polled", async () => {
    await expectMainLaneAnswers("before the ticket");
    const prepared = await prepareTicket(app, 1);
    await prepared.press();
    const dialog = await waitUntil("the print dialog", async () => (await dialogWindows(app))[0]);

    // The page is asked something every 10 ms while Escape goes to the dialog, again and
    // again until it is gone.
    let polling = true;
    let polls = 0;
    const poller = (async () => {
      while (polling) {
        // Main-lane messages from the page while the dialog is open, as the page's own
        // start-up and backups send them.
        await app
          .executeScript(
            "void window.__DUZOV_HOST__.invoke('paths_configured', {}).catch(() => {}); return document.title;",
          )
          .catch(() => undefined);
        polls++;
        await new Promise((done) => setTimeout(done, 10));
      }
    })();
    try {
      await waitUntil(
        "the print dialog to close on Escape",
        async () => {
          if (!(await dialogWindows(app)).includes(dialog)) return true;
          await app.xdotool("windowfocus", "--sync", dialog).catch(() => "");
          await app.xdotool("key", "--clearmodifiers", "Escape").catch(() => "");
          await new Promise((done) => setTimeout(done, 150));
          return !(await dialogWindows(app)).includes(dialog);
        },
        20_000,
        0,
      );
    } finally {
      polling = false;
      await poller;
    }
    expect(polls).toBeGreaterThan(0);

    // The alert's text is read from the page: WebDriver's own text of an element that has just
    // appeared can come back empty while it fades in.
    await waitForText(
      app,
      ".print-problem[role='alert']",
      /Printing was cancelled in the print dialog\./,
    );
    expect(savedTicketPrinter(app)).toBeNull();

    await expectMainLaneAnswers("after the cancelled dialog");
    expect((await app.invoke("record_status")).ok).toBe(true);
  });

  test("then a ticket prints to a file, and Backup Now, Clear All, a restore and a mode switch each end with their message", async () => {
    writeFileSync(printersFile(app), printToFileChoices(app.folder));
    const ticket = await (await prepareTicket(app, 2)).confirm();
    const pdf = join(app.folder, "ticket.pdf");
    await waitForPdf(pdf);
    expect(pdfText(pdf)).toContain(ticket.number);
    await expectMainLaneAnswers("after the printed ticket");

    const store = await openAdmin(app);
    await clickInView(await app.waitForElement("#admin-tab-backup"));
    await clickInView(await app.waitForElement(".backup-now"));
    await waitForText(app, ".backup-message-ok", /^Backup created — 1 backup\(s\) stored\.$/);
    await waitUntil("the backup to be listed", async () =>
      (await app.findElements(".backup-line")).length === 1 ? true : undefined,
    );

    await clickInView(await app.waitForElement("#admin-tab-reports"));
    await clickInView(await app.waitForElement("button.clear-all"));
    await waitForText(app, ".clear-all-scope", /will be deleted/);
    await clickInView(await app.waitForElement("button.clear-all-yes"));
    // The card's title is shown in capitals; WebDriver reads it as shown.
    await waitForText(app, "h2.admin-section-title", /^All Transactions \(0\)$/i);
    expect(await store.getTransactions()).toHaveLength(0);
    await expectMainLaneAnswers("after Clear All");

    await clickInView(await app.waitForElement("#admin-tab-backup"));
    const restore = await waitUntil("a backup to restore", async () => {
      const buttons = await app.findElements(".backup-restore");
      return buttons.length > 0 ? buttons[buttons.length - 1] : undefined;
    });
    await clickInView(restore);
    await clickInView(await app.waitForElement(".backup-restore-yes"));
    await waitForText(app, ".backup-message-ok", "Data restored successfully.");
    expect((await store.getTransactions()).map((t) => t.ticket_number)).toContain(ticket.number);
    await expectMainLaneAnswers("after the restore");

    await goToAdmin(app);
    await clickInView(await app.waitForElement("#admin-tab-prices"));
    const adultChild = await waitUntil("the Adult + Child card", async () => {
      for (const card of await app.findElements('[role="radio"]')) {
        if ((await app.text(card)).includes("Adult + Child")) return card;
      }
      return undefined;
    });
    await clickInView(adultChild);
    await clickInView(
      await waitUntil("the switch's confirmation", async () => {
        for (const button of await app.findElements('[role="dialog"] button')) {
          if ((await app.text(button)) === "Yes, Clear & Switch") return button;
        }
        return undefined;
      }),
    );
    await waitForText(app, '[role="status"]', /^Switched to Adult \+ Child\./, 60_000);
    await expectMainLaneAnswers("after the mode switch");
  });
});

/** Clicks an element after bringing it to the middle of the view, clear of the sticky header. */
async function clickInView(element: ElementRef) {
  await app.executeScript("arguments[0].scrollIntoView({ block: 'center' });", element);
  await app.click(element);
}

async function expectMainLaneAnswers(when: string) {
  for (const command of ["paths_configured", "list_backup_files", "get_data_paths"]) {
    const outcome = await answeredWithin(command);
    expect(outcome.answered, `${command} ${when}`).toBe(true);
  }
}
