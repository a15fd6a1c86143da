// Test-side watch on the reports a plain browser prints as pages: an init script records the
// page each report frame hands to print(), and Chromium's own PDF printing turns one into a file.

import { execFileSync } from "node:child_process";
import type { BrowserContext, Page } from "playwright-core";
import { REPORT_FRAME_ID } from "../../src/reports/printPage";

export async function watchReportPrints(context: BrowserContext): Promise<void> {
  await context.addInitScript((frameId) => {
    const printed: string[] = [];
    Object.assign(window, { __reportPrints: printed });
    // Any earlier watch on frames (the ticket printer's) stays inside this one.
    const contentWindow = Object.getOwnPropertyDescriptor(
      HTMLIFrameElement.prototype,
      "contentWindow",
    )!;
    Object.defineProperty(HTMLIFrameElement.prototype, "contentWindow", {
      configurable: true,
      get(this: HTMLIFrameElement) {
        const view = contentWindow.get!.call(this) as Window | null;
        if (view && this.id === frameId) {
          view.print = () => {
            printed.push("<!doctype html>\n" + view.document.documentElement.outerHTML);
          };
        }
        return view;
      },
    });
  }, REPORT_FRAME_ID);
}

/** The pages printed so far, oldest first. */
export function reportPrints(page: Page): Promise<string[]> {
  return page.evaluate(() => (window as unknown as { __reportPrints: string[] }).__reportPrints);
}

/** Presses the button and waits for the report page it prints. */
export async function printedReport(page: Page, button: string): Promise<string> {
  const before = (await reportPrints(page)).length;
  await page.getByRole("button", { name: button }).click();
  await page.waitForFunction(
    (count) => (window as unknown as { __reportPrints: string[] }).__reportPrints.length > count,
    before,
  );
  return (await reportPrints(page))[before]!;
}

/** The page printed to a PDF file by Chromium, as "Save as PDF" would; its text back. */
export async function printToPdf(
  context: BrowserContext,
  html: string,
  file: string,
): Promise<{ text: string; fonts: string }> {
  const sheet = await context.newPage();
  await sheet.setContent(html);
  await sheet.evaluate(() => document.fonts.ready);
  await sheet.pdf({ path: file, preferCSSPageSize: true, printBackground: true });
  await sheet.close();
  return {
    text: execFileSync("pdftotext", ["-layout", file, "-"]).toString(),
    fonts: execFileSync("pdffonts", [file]).toString(),
  };
}
