// The ticket printer in the real window: the first ticket's print dialog is answered once,
// later tickets print straight to the chosen printer (GTK's "Print to File", its output file
// changed in the saved choice for each ticket) on the 58 mm roll, and a printer that fails
// shows why, with "Print again" printing the same ticket once.

import { mkdirSync, readdirSync, rmSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { start, waitUntil, type WindowApp } from "./harness";
import {
  acceptDefaultFolders,
  answerPrintDialog,
  changeSavedTicketPrinter,
  dialogWindows,
  pdfPageSizeMm,
  pdfText,
  prepareTicket,
  printersFile,
  printTicketsTo,
  savedTicketPrinter,
  screenshotFolder,
  waitForPdf,
  type IssuedTicket,
} from "./ticketPrinter";

let app: WindowApp;

beforeAll(async () => {
  app = await start();
  // No printer chosen yet, whatever the install came with.
  rmSync(printersFile(app), { force: true });
  await acceptDefaultFolders(app);
  mkdirSync(screenshotFolder, { recursive: true });
});

afterAll(async () => {
  await app?.stop();
});

function expectTicketOnTheRoll(pdf: string, ticket: IssuedTicket) {
  const size = pdfPageSizeMm(pdf);
  expect(size.width).toBeCloseTo(58, 0);
  expect(size.pages).toBe(1);
  const text = pdfText(pdf);
  expect(text).toContain(ticket.number);
  expect(text).toContain(ticket.amount);
}

describe("the ticket printer", () => {
  test("is asked for once; the next tickets print without a dialog, each on the 58 mm roll", async () => {
    expect(savedTicketPrinter(app)).toBeNull();
    const first = await prepareTicket(app, 2);
    const issued = first.confirm();
    await answerPrintDialog(app, join(screenshotFolder, "window-ticket-print-dialog.png"));
    const firstTicket = await issued;

    const saved = await waitUntil(
      "the chosen printer to be saved",
      () => savedTicketPrinter(app) ?? undefined,
    );
    expect(saved.printer).toBe("Print to File");
    const firstPdf = new URL(saved.settings["output-uri"]!).pathname;
    await waitForPdf(firstPdf);
    expectTicketOnTheRoll(firstPdf, firstTicket);

    const tickets: { pdf: string; ticket: IssuedTicket }[] = [];
    for (const persons of [1, 3, 2]) {
      const pdf = join(app.folder, `ticket-${tickets.length + 1}.pdf`);
      printTicketsTo(app, pdf);
      const ticket = await (await prepareTicket(app, persons)).confirm();
      await waitForPdf(pdf);
      expect(await dialogWindows(app)).toEqual([]);
      tickets.push({ pdf, ticket });
    }
    await app.screenshot(join(screenshotFolder, "window-ticket-printed.png"));
    expect(new Set(tickets.map(({ ticket }) => ticket.number)).size).toBe(3);
    for (const { pdf, ticket } of tickets) expectTicketOnTheRoll(pdf, ticket);
    // The dialog's answer is kept as it was given: only the output file was changed here.
    expect(savedTicketPrinter(app)?.printer).toBe("Print to File");
  });

  test("a printer that is gone shows why, and Print again prints the same ticket once", async () => {
    changeSavedTicketPrinter(app, (ticket) => {
      ticket.printer = "Gone Printer";
      ticket.settings.printer = "Gone Printer";
    });
    // A failed print replaces the success banner, at once or a moment later.
    const prepared = await prepareTicket(app, 1);
    await prepared.press();
    const problem = await app.waitForElement(".print-problem[role='alert']");
    const message = await app.text(problem);
    const number = /Ticket (\d{8}-ZUVO-\d{3,}) is recorded but was not printed\./.exec(
      message,
    )?.[1];
    expect(number, message).toBeDefined();
    const ticket: IssuedTicket = { number: number ?? "", amount: prepared.amount };
    expect(message).toContain('The printer "Gone Printer" did not print');
    expect(await app.findElements(".success-banner")).toEqual([]);
    await app.screenshot(join(screenshotFolder, "window-ticket-not-printed.png"));

    // The printer is back.
    const pdf = join(app.folder, "printed-again.pdf");
    changeSavedTicketPrinter(app, (saved) => {
      saved.printer = "Print to File";
      saved.settings.printer = "Print to File";
      saved.settings["output-uri"] = `file://${pdf}`;
    });
    const before = readdirSync(app.folder).filter((name) => name.endsWith(".pdf"));
    await app.click(await app.waitForElement(".print-problem button.print-again"));
    await waitForPdf(pdf);
    expectTicketOnTheRoll(pdf, ticket);
    await waitUntil("the message to go", async () =>
      (await app.findElements(".print-problem")).length === 0 ? true : undefined,
    );
    expect(await app.text(await app.waitForElement(".success-number"))).toBe(ticket.number);
    const after = readdirSync(app.folder).filter((name) => name.endsWith(".pdf"));
    expect(after.filter((name) => !before.includes(name))).toEqual(["printed-again.pdf"]);
  });
});
