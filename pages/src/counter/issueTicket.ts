// Issuing one ticket: draw the day's number, record the transaction, build the
// document to print. A failure to record stops before anything is printed.

import type { Settings, Transaction, TransactionInput, PaymentMethod } from "../store/types";
import { buildTicketDocument } from "./ticketDocument";
import type { TicketPrintData } from "./ticketPrintData";
import { counterMode, partyCategories, partyPersons, partyTotal, type PartyCounts } from "./party";

export interface TicketLedger {
  nextTicketNumber(now?: Date): string;
  addTransaction(input: TransactionInput, now?: Date): Transaction;
}

const two = (n: number) => String(n).padStart(2, "0");

/** DD/MM/YYYY and HH:MM:SS in local time. */
export function ticketDateTime(now: Date): { date: string; time: string } {
  return {
    date: `${two(now.getDate())}/${two(now.getMonth() + 1)}/${now.getFullYear()}`,
    time: `${two(now.getHours())}:${two(now.getMinutes())}:${two(now.getSeconds())}`,
  };
}

export function buildTicketPrintData(
  number: string,
  settings: Settings,
  counts: PartyCounts,
  payment: PaymentMethod,
  now: Date,
): TicketPrintData {
  const categories = partyCategories(settings);
  const mode = counterMode(settings);
  const data: TicketPrintData = {
    number,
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
  ticket: TicketPrintData,
  settings: Settings,
  now: Date,
): TransactionInput {
  const input: TransactionInput = {
    ticket_number: ticket.number,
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
  | { ok: true; number: string; document: string }
  | { ok: false; number: string | null; reason: string };

function reasonOf(error: unknown): string {
  if (error instanceof Error) return error.message || error.name;
  return String(error);
}

/**
 * Draws the number and records the ticket, in that order, from one instant. The
 * number stays used when recording fails afterwards; then nothing is to be printed.
 */
export function issueTicket(
  ledger: TicketLedger,
  settings: Settings,
  counts: PartyCounts,
  payment: PaymentMethod,
  now: Date = new Date(),
): IssueOutcome {
  let number: string | null = null;
  let ticket: TicketPrintData;
  try {
    number = ledger.nextTicketNumber(now);
    ticket = buildTicketPrintData(number, settings, counts, payment, now);
    ledger.addTransaction(buildTransactionInput(ticket, settings, now), now);
  } catch (error) {
    return { ok: false, number, reason: reasonOf(error) };
  }
  return { ok: true, number, document: buildTicketDocument(ticket, settings) };
}
