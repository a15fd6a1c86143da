// Prints a planned document as a page through a hidden frame, so the person sees only the
// browser's print dialog, where "Save as PDF" keeps it as a file.

import { planHtml, type PagePlan } from "./planHtml";
import { platform } from "../platform";
import { createHiddenFrame } from "../platform/hiddenFrame";

export const REPORT_FRAME_ID = "__report_print_frame__";

/**
 * Starts the print dialog on the plan's page, named for the file it would be saved as; false
 * when no frame could hold it.
 */
export function printPlannedPage(plan: PagePlan, fileName: string): boolean {
  const html = planHtml(plan, fileName.replace(/\.pdf$/, ""));
  document.getElementById(REPORT_FRAME_ID)?.remove();
  // A4's width: the page is laid out as it prints.
  const frame = createHiddenFrame(html, { width: "210mm", height: "297mm" }, REPORT_FRAME_ID);
  const view = frame?.contentWindow;
  if (!view) {
    frame?.remove();
    return false;
  }
  // The frame stays until the next report takes its place: some browsers print after print() returns.
  view.focus();
  view.print();
  return true;
}

/** What a PDF button says where the browser's print dialog takes the place of a download. */
export const PRINT_HINT =
  "Opens the print dialog: choose \u201cSave as PDF\u201d as the printer to keep it as a PDF file.";

/**
 * The hint of a button that makes a PDF: where no host writes documents, the browser prints
 * them as pages instead of downloading a file.
 */
export function pdfButtonHint(): string | undefined {
  return platform().salesDocuments ? undefined : PRINT_HINT;
}
