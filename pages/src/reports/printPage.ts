// Prints a planned document as a page through a hidden frame, so the person sees only the
// browser's print dialog, where "Save as PDF" keeps it as a file.

import type { DocumentPlan } from "./documentPlan";
import { planHtml } from "./planHtml";
import { createHiddenFrame } from "../platform/hiddenFrame";

export const REPORT_FRAME_ID = "__report_print_frame__";

/**
 * Starts the print dialog on the plan's page, named for the file it would be saved as; false
 * when no frame could hold it.
 */
export function printPlannedPage(plan: DocumentPlan, fileName: string): boolean {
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
