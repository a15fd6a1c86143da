// Closing the day in the real window: "Close Day" under the day summary, the cash count typed
// into the dialog, and the Z report printed through the chosen ticket printer (GTK's "Print
// to File" on the 58 mm roll), read back from the PDF with pdftotext.

import { join } from "node:path";
import { afterAll, beforeAll, expect, test } from "vitest";
import { waitUntil, type WindowApp } from "./harness";
import {
  startAtCounterPrintingToFile,
  pdfPageSizeMm,
  pdfText,
  prepareTicket,
  printTicketsTo,
  screenshotFolder,
  waitForPdf,
} from "./ticketPrinter";

let app: WindowApp;

beforeAll(async () => {
  app = await startAtCounterPrintingToFile();
});

afterAll(async () => {
  await app?.stop();
});

test("Close Day prints the Z report with the day's figures and the drawer's difference", async () => {
  const sold = join(app.folder, "sold.pdf");
  printTicketsTo(app, sold);
  const ticket = await (await prepareTicket(app, 3)).confirm();
  await waitForPdf(sold);

  const report = join(app.folder, "z-report.pdf");
  printTicketsTo(app, report);
  await app.click(await app.waitForElement("button.close-day-button"));
  await app.waitForElement('[role="dialog"][aria-labelledby="cash-count-title"]');
  // The dialog puts the focus in its first field once it has painted; keys typed before that
  // could follow the focus there instead of the field they were sent to.
  await waitUntil("the cash count's first field to take the focus", async () =>
    (await app.executeScript<string>(
      "return document.activeElement?.getAttribute('aria-label') ?? '';",
    )) === "Notes of ₹500"
      ? true
      : undefined,
  );
  // One ticket of 3 members at the default ₹100, in cash; ₹280 counted is ₹20 short.
  await app.sendKeys(await app.waitForElement('input[aria-label="Notes of ₹200"]'), "1");
  await app.sendKeys(await app.waitForElement('input[aria-label="Notes of ₹50"]'), "1");
  await app.sendKeys(await app.waitForElement('input[aria-label="Coins of ₹10"]'), "3");
  await waitUntil("the difference to show", async () => {
    const shown = await app.executeScript<string>(
      "return document.querySelector('.cash-difference dd')?.textContent ?? '';",
    );
    if (shown === "-₹20.00") return true;
    // Said on a time-out: what the dialog held instead.
    throw new Error(
      `the count shows ${await app.executeScript<string>(
        `return [...document.querySelectorAll('[aria-labelledby="cash-count-title"] input')]
           .map((i) => (i.getAttribute("aria-label") ?? "") + "=" + i.value)
           .concat([...document.querySelectorAll(".cash-figures dt, .cash-figures dd")]
             .map((e) => e.textContent)).join(" ");`,
      )}`,
    );
  });
  await app.screenshot(join(screenshotFolder, "window-close-day-count.png"));
  await app.click(
    await app.waitForElement('[aria-labelledby="cash-count-title"] button[type="submit"]'),
  );
  await waitForPdf(report);

  const lines = pdfText(report)
    .split("\n")
    // NFKC undoes the ligatures the PDF's font draws ("ﬀ" in "Difference").
    .map((l) => l.normalize("NFKC").trim().replace(/\s+/g, " "))
    .filter((l) => l !== "");
  // The heading's letters are spaced out, and pdftotext keeps the gaps.
  expect(lines[0]?.replaceAll(" ", "")).toBe("ZREPORT");
  const today = ticket.number.slice(0, 8);
  const day = `${today.slice(6, 8)}/${today.slice(4, 6)}/${today.slice(0, 4)}`;
  for (const line of [
    `Day ${day}`,
    "Tickets 1",
    "Persons 3",
    "Members 3",
    `Cash (1) ₹${ticket.amount}`,
    "UPI (0) ₹0.00",
    "Reprints 0",
    "Expected ₹300.00",
    "Counted ₹280.00",
    "Difference -₹20.00",
    "Note ₹200 × 1 ₹200.00",
    "Coin ₹10 × 3 ₹30.00",
  ]) {
    expect(lines).toContain(line);
  }
  expect(pdfPageSizeMm(report).width).toBeCloseTo(58, 0);

  await waitUntil("the counter to say the day is closed", async () => {
    const text = await app.executeScript<string>(
      "return document.querySelector('.close-day-closed')?.textContent ?? '';",
    );
    return text.includes("Day closed at") ? true : undefined;
  });
  await app.screenshot(join(screenshotFolder, "window-day-closed.png"));
});
