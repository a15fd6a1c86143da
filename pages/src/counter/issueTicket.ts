// Issuing one ticket: the store draws the day's number and records the ticket in
// one write, then the document to print is built with that number. A failed write
// uses no number and leaves nothing to print.

import { localDateString, type NewTransaction } from "../store";
import { hasSeveralCategories } from "../store/countingModes";
import { knownCounterCode } from "../store/counterCode";
import { ticketNumber } from "../store/ticketNumbers";
import { serialIdOf } from "../store/tickets";
import type { CategoryFields, PaymentMethod, Settings, Transaction } from "../store/types";
import type { PartyCounts } from "../printing/party";
import { buildTicketDocument } from "../printing/ticketDocument";
import {
  buildTicketPrintData,
  categoryFields,
  type UnnumberedTicket,
} from "../printing/ticketPrintData";

export interface TicketLedger {
  /** Draws the day's number and stores the ticket with it, or stores nothing. */
  addTransaction(input: NewTransaction, now?: Date): Promise<Transaction>;
}

export function buildTransactionInput(
  ticket: UnnumberedTicket,
  settings: Settings,
  now: Date,
): NewTransaction {
  const mode = ticket.member_mode;
  const fields = ticket as CategoryFields;
  return {
    transaction_date: now.toISOString(),
    member_count: ticket.member_count,
    member_price: hasSeveralCategories(mode) ? 0 : settings.member_price,
    total_amount: ticket.total_price,
    currency: settings.currency,
    payment_method: ticket.payment_method,
    notes: null,
    ...categoryFields(
      mode,
      (c) => fields[c.countField as keyof CategoryFields],
      (c) => fields[c.priceField as keyof CategoryFields],
    ),
  };
}

export type IssueOutcome =
  { ok: true; number: string; document: string } | { ok: false; reason: string };

function reasonOf(error: unknown): string {
  if (error instanceof Error) return error.message || error.name;
  return String(error);
}

/** Records the ticket, numbered by the store, and builds its document from one instant. */
export async function issueTicket(
  ledger: TicketLedger,
  settings: Settings,
  counts: PartyCounts,
  payment: PaymentMethod,
  now: Date = new Date(),
): Promise<IssueOutcome> {
  const ticket = buildTicketPrintData(settings, counts, payment, now);
  let stored: Transaction;
  try {
    stored = await ledger.addTransaction(buildTransactionInput(ticket, settings, now), now);
  } catch (error) {
    return { ok: false, reason: reasonOf(error) };
  }
  const number = stored.ticket_number;
  return { ok: true, number, document: buildTicketDocument({ ...ticket, number }, settings) };
}

/**
 * The document Print would issue now, numbered as the day's first: the printer's layout of a
 * ticket goes by its shape, not its figures, so it can be readied before the number is drawn.
 */
export function ticketAhead(
  settings: Settings,
  counts: PartyCounts,
  payment: PaymentMethod,
  now: Date = new Date(),
): string {
  const ticket = buildTicketPrintData(settings, counts, payment, now);
  const number = ticketNumber(serialIdOf(localDateString(now)), 1, knownCounterCode());
  return buildTicketDocument({ ...ticket, number }, settings);
}
