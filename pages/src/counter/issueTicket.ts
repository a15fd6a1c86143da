// Issuing one ticket: the store draws the day's number and records the ticket in
// one write, then the document to print is built with that number. A failed write
// uses no number and leaves nothing to print.

import type { NewTransaction } from "../store";
import type { PaymentMethod, Settings, Transaction } from "../store/types";
import { buildTicketDocument } from "./ticketDocument";
import type { TicketPrintData } from "./ticketPrintData";
import { counterMode, partyCategories, partyPersons, partyTotal, type PartyCounts } from "./party";

export interface TicketLedger {
  /** Draws the day's number and stores the ticket with it, or stores nothing. */
  addTransaction(input: NewTransaction, now?: Date): Promise<Transaction>;
}

const two = (n: number) => String(n).padStart(2, "0");

/** DD/MM/YYYY and HH:MM:SS in local time. */
export function ticketDateTime(now: Date): { date: string; time: string } {
  return {
    date: `${two(now.getDate())}/${two(now.getMonth() + 1)}/${now.getFullYear()}`,
    time: `${two(now.getHours())}:${two(now.getMinutes())}:${two(now.getSeconds())}`,
  };
}

/** The ticket as printed, but for its number, which only the stored ticket has. */
export type UnnumberedTicket = Omit<TicketPrintData, "number">;

export function buildTicketPrintData(
  settings: Settings,
  counts: PartyCounts,
  payment: PaymentMethod,
  now: Date,
): UnnumberedTicket {
  const categories = partyCategories(settings);
  const mode = counterMode(settings);
  const data: UnnumberedTicket = {
    member_count: partyPersons(counts, categories),
    total_price: partyTotal(counts, categories),
    member_price: settings.member_price,
    ...ticketDateTime(now),
    payment_method: payment,
    member_mode: mode,
  };
  if (mode === "adult_child") {
    Object.assign(data, {
      adult_count: counts.adult,
      adult_price: settings.adult_price,
      child_count: counts.child,
      child_price: settings.child_price,
    });
  } else if (mode === "male_female_child") {
    Object.assign(data, {
      male_count: counts.male,
      male_price: settings.male_price,
      female_count: counts.female,
      female_price: settings.female_price,
      child_count: counts.child,
      child_price: settings.child_price,
    });
  }
  return data;
}

export function buildTransactionInput(
  ticket: UnnumberedTicket,
  settings: Settings,
  now: Date,
): NewTransaction {
  const input: NewTransaction = {
    transaction_date: now.toISOString(),
    member_count: ticket.member_count,
    member_price: ticket.member_mode === "members" ? settings.member_price : 0,
    total_amount: ticket.total_price,
    currency: settings.currency,
    payment_method: ticket.payment_method,
    notes: null,
  };
  if (ticket.member_mode === "adult_child") {
    input.adult_count = ticket.adult_count;
    input.adult_price = ticket.adult_price;
    input.child_count = ticket.child_count;
    input.child_price = ticket.child_price;
  } else if (ticket.member_mode === "male_female_child") {
    input.male_count = ticket.male_count;
    input.male_price = ticket.male_price;
    input.female_count = ticket.female_count;
    input.female_price = ticket.female_price;
    input.child_count = ticket.child_count;
    input.child_price = ticket.child_price;
  }
  return input;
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
