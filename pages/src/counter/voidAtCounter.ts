// Voiding at the counter: the reason chosen in the dialog, the operator's own words with
// "Other", and a refusal told as the store gives it, with nothing written.

import { voidTicket, type VoidRequest } from "../store";
import type { VoidChoice } from "../frame/VoidTicketDialog";
import type { TicketVoid, Transaction } from "../store/types";

export type VoidOutcome = { ok: true } | { ok: false; reason: string };

/** The void of the ticket, made at the counter ("operator") or in the admin console ("admin"). */
export async function voidWithChoice(
  number: string,
  choice: VoidChoice,
  by: VoidRequest["by"],
  store: { voidTicket(request: VoidRequest): Promise<unknown> } = { voidTicket },
): Promise<VoidOutcome> {
  if (choice.reason === null) return { ok: false, reason: "Choose why the ticket is voided." };
  try {
    await store.voidTicket({
      ticketNumber: number,
      reason: choice.reason,
      reasonText: choice.otherText,
      by,
    });
    return { ok: true };
  } catch (error) {
    return { ok: false, reason: error instanceof Error ? error.message : String(error) };
  }
}

export interface TicketLine {
  ticket: Transaction;
  /** The void that points at it; undefined while it stands. */
  voided?: TicketVoid;
}

/** Today's tickets in the store's order (newest first), with their voids, those whose number holds the search. */
export function ticketLines(
  tickets: readonly Transaction[],
  voids: readonly TicketVoid[],
  search: string,
): TicketLine[] {
  const byTicket = new Map(voids.map((v) => [v.ticket_id, v]));
  const wanted = search.trim().toUpperCase();
  return tickets
    .filter((t) => wanted === "" || t.ticket_number.toUpperCase().includes(wanted))
    .map((ticket) => ({ ticket, voided: byTicket.get(ticket.id) }));
}
