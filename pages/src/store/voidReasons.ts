// How a void's reason reads wherever it is shown: kept apart from the store's writes so
// the report worker can use it without them.

import type { TicketVoid } from "./types";

/** The reason as the reports show it: "Other: …" with the operator's words. */
export function voidReasonText(found: Pick<TicketVoid, "reason" | "reason_text">): string {
  return found.reason === "Other" && found.reason_text
    ? `Other: ${found.reason_text}`
    : found.reason;
}
