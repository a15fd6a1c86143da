// Prints a planned document as a page through a hidden frame, so the person sees only the
// browser's print dialog, where "Save as PDF" keeps it as a file.

import type { DocumentPlan } from "./documentPlan";
import { planHtml } from "./planHtml";

export const REPORT_FRAME_ID = "__report_print_frame__";

/**
 * Starts the print dialog on the plan's page, named for the file it would be saved as; false
 * when no frame could hold it.
 */
export function printPlannedPage(plan: DocumentPlan, fileName: string): boolean {
  const html = planHtml(plan, fileName.replace(/\.pdf$/, ""));
  document.getElementById(REPORT_FRAME_ID)?.remove();
  const frame = document.createElement("iframe");
  frame.id = REPORT_FRAME_ID;
  frame.setAttribute("aria-hidden", "true");
  frame.tabIndex = -1;
  // A4's width, out of sight: the page is laid out as it prints.
  Object.assign(frame.style, {
    position: "fixed",
    top: "0",
    left: "-10000px",
    width: "210mm",
    height: "297mm",
    border: "none",
  });
  document.body.appendChild(frame);
  const view = frame.contentWindow;
  if (!view) {
    frame.remove();
    return false;
  }
  view.document.open();
  view.document.write(html);
  view.document.close();
  // The frame stays until the next report takes its place: some browsers print after print() returns.
  view.focus();
  view.print();
  return true;
}
