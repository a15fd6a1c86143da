// Printing a ticket again: the reprint is recorded first, and only a recorded reprint
// prints, as the same ticket marked DUPLICATE with the moment of the reprint, never
// under a new number.

import { recordReprint } from "../store";
import { todayRange } from "../store/calendar";
import { newestRecords } from "../store/newestRecords";
import type { Settings, TicketReprint, Transaction } from "../store/types";
import { buildTicketDocument } from "../printing/ticketDocument";
import { duplicatePrintData } from "../printing/ticketPrintData";

/** Where the counter's reprints are recorded as made. */
export const COUNTER_NAME = "Counter";

export interface ReprintLedger {
  recordReprint(
    ticketNumber: string,
    counter: string,
    now?: Date,
  ): Promise<{ ticket: Transaction; reprint: TicketReprint }>;
}

export type ReprintOutcome =
  { ok: true; number: string; document: string } | { ok: false; reason: string };

function reasonOf(error: unknown): string {
  if (error instanceof Error) return error.message || error.name;
  return String(error);
}

export async function reprintTicket(
  number: string,
  settings: Settings,
  ledger: ReprintLedger = { recordReprint },
  now: Date = new Date(),
): Promise<ReprintOutcome> {
  try {
    const { ticket } = await ledger.recordReprint(number, COUNTER_NAME, now);
    const document = buildTicketDocument(duplicatePrintData(ticket, now), settings);
    return { ok: true, number: ticket.ticket_number, document };
  } catch (error) {
    return { ok: false, reason: `Ticket ${number} was not reprinted: ${reasonOf(error)}` };
  }
}

/** The number of the newest ticket of the local day; null when none was issued today. */
export async function lastTicketNumber(now: Date = new Date()): Promise<string | null> {
  const { records } = await newestRecords<Transaction>("transaction", todayRange(now), 1);
  return records[0]?.ticket_number ?? null;
}
