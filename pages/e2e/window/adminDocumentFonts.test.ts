// The Reports tab's commission ledger and expenses as PDF in the real window: laid out by the
// host in its Noto fonts, so names typed in Indian scripts and the ₹ sign come back from the
// saved file as typed, where the pages' own layout would print "?" and "Rs.".

import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { openAdmin, openTab, waitForText } from "./adminSteps";
import { start, waitUntil, type WindowApp } from "./harness";
import { acceptDefaultFolders, screenshotFolder } from "./ticketPrinter";
import { storeThrough } from "./windowStore";

// People and things as the venues type them: Devanagari, Tamil, Bengali and Kannada.
const COMMISSIONS = [
  { person_name: "रमेश कुमार", amount: 250 },
  { person_name: "முருகன் செல்வம்", amount: 180 },
  { person_name: "সুমিত্রা দাস", amount: 95.5 },
  { person_name: "ಹಾಲು ಮಾರಾಟ", amount: 40 },
];
const EXPENSE = { description: "दूध और चाय", category: "ಹಾಲು", amount: 120 };

let app: WindowApp;

beforeAll(async () => {
  app = await start();
  await acceptDefaultFolders(app);
  // Stored before the admin console opens, so its Reports tab reads them all.
  const store = await storeThrough(app);
  const today = store.localDateString(new Date());
  for (const entry of COMMISSIONS) {
    await store.addCommission({ ...entry, phone: "", currency: "INR", date: today, notes: null });
  }
  await store.addExpense({ ...EXPENSE, currency: "INR", date: today, notes: "चाय ₹ नकद" });
  await openAdmin(app);
  await openTab(app, "reports");
}, 120_000);

afterAll(async () => {
  await app?.stop();
});

function pdfFonts(pdf: string): { name: string; embedded: string }[] {
  const lines = execFileSync("pdffonts", [pdf]).toString().split("\n").slice(2);
  return lines
    .filter((line) => line.trim() !== "")
    .map((line) => {
      const fields = line.trim().split(/\s+/);
      // name type… encoding emb sub uni object generation: emb is fifth from the end.
      return { name: fields[0]!, embedded: fields[fields.length - 5]! };
    });
}

/** Exports the card's PDF through the Save dialog into the app's folder; its path. */
async function exportPdf(what: string, fileName: string): Promise<string> {
  const target = join(app.folder, fileName);
  await app.click(await app.waitForElement(`button[aria-label="Export the ${what} as PDF"]`));
  await app.answerFileDialog(target);
  await waitUntil(`the ${what} on the disk`, () => existsSync(target), 30_000);
  return target;
}

/** Every expenses report anywhere in the app's folders: home, data and the program's own. */
function savedExpenses(): string[] {
  return readdirSync(app.folder, { recursive: true, encoding: "utf8" }).filter((path) =>
    /expenses[- ]\S*\.pdf$/.test(path),
  );
}

/** Page 1 at 80 dpi beside the screenshots, for a person to look at. */
function renderFirstPage(pdf: string, name: string): void {
  mkdirSync(screenshotFolder, { recursive: true });
  execFileSync("pdftoppm", [
    "-png",
    "-r",
    "80",
    "-f",
    "1",
    "-l",
    "1",
    "-singlefile",
    pdf,
    join(screenshotFolder, name),
  ]);
}

describe("the ledger and the expenses as PDF, laid out by the host", () => {
  test("the ledger keeps every script's names and the ₹ sign, in embedded Noto fonts", async () => {
    for (const { person_name } of COMMISSIONS) {
      await waitForText(app, '[aria-label="Commission Ledger"] td', person_name);
    }
    const pdf = await exportPdf("commission ledger", "ledger scripts.pdf");
    const text = execFileSync("pdftotext", ["-enc", "UTF-8", pdf, "-"]).toString();
    expect(text).toContain("Commission Ledger");
    for (const { person_name } of COMMISSIONS) expect(text).toContain(person_name);
    expect(text).toContain("₹250.00");
    expect(text).toContain("₹565.50");
    expect(text).not.toContain("Rs.");
    const fonts = pdfFonts(pdf);
    for (const script of ["Devanagari", "Tamil", "Bengali", "Kannada"]) {
      expect(fonts.map((f) => f.name).join(" ")).toMatch(new RegExp(`Noto\\w*${script}`));
    }
    expect(fonts.filter((f) => f.embedded !== "yes")).toEqual([]);
    renderFirstPage(pdf, "window-ledger-scripts");
    // The card is ready for the next export once the host has written the file.
    const button = 'button[aria-label="Export the commission ledger as PDF"]';
    await waitUntil("the ledger's PDF button to come back", () =>
      app.executeScript<boolean>(`return !document.querySelector('${button}')?.disabled;`),
    );
  });

  test("the expenses: a cancelled Save dialog saves nothing, the next one saves as typed", async () => {
    const button = 'button[aria-label="Export the expenses as PDF"]';
    await app.click(await app.waitForElement(button));
    await app.cancelFileDialog();
    await waitUntil("the expenses' PDF button to come back", () =>
      app.executeScript<boolean>(`return !document.querySelector('${button}')?.disabled;`),
    );
    expect(savedExpenses()).toEqual([]);
    expect(
      await app.executeScript<string>(`return document.querySelector('${button}').textContent;`),
    ).toBe("PDF");

    const pdf = await exportPdf("expenses", "expenses scripts.pdf");
    const text = execFileSync("pdftotext", ["-enc", "UTF-8", pdf, "-"]).toString();
    expect(text).toContain("Expenses Report");
    expect(text).toContain(EXPENSE.description);
    expect(text).toContain(EXPENSE.category);
    expect(text).toContain("₹120.00");
    expect(text).not.toContain("Rs.");
    const fonts = pdfFonts(pdf);
    expect(fonts.map((f) => f.name).join(" ")).toMatch(/Noto\w*Devanagari/);
    expect(fonts.filter((f) => f.embedded !== "yes")).toEqual([]);
    renderFirstPage(pdf, "window-expenses-scripts");
  });
});
