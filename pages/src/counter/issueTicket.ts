// Issuing one ticket: the store draws the day's number and records the ticket in
// one write, then the document to print is built with that number. A failed write
// uses no number and leaves nothing to print.

import type { NewTransaction } from "../store";
import {
  counterMode,
  countingMode,
  hasSeveralCategories,
  type CountingCategory,
} from "../store/countingModes";
import type {
  CategoryFields,
  MemberMode,
  PaymentMethod,
  Settings,
  Transaction,
} from "../store/types";
import { buildTicketDocument } from "./ticketDocument";
import type { TicketPrintData } from "./ticketPrintData";
import { partyCategories, partyPersons, partyTotal, type PartyCounts } from "./party";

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

/**
 * The count and price of each category, under their record fields; empty for the
 * members mode, whose ticket carries only the member count and price.
 */
function categoryFields(
  mode: MemberMode,
  count: (c: CountingCategory) => number | undefined,
  price: (c: CountingCategory) => number | undefined,
): CategoryFields {
  const fields: Record<string, number | undefined> = {};
  if (!hasSeveralCategories(mode)) return fields;
  for (const c of countingMode(mode).categories) {
    fields[c.countField] = count(c);
    fields[c.priceField] = price(c);
  }
  return fields;
}

export function buildTicketPrintData(
  settings: Settings,
  counts: PartyCounts,
  payment: PaymentMethod,
  now: Date,
): UnnumberedTicket {
  const categories = partyCategories(settings);
  const mode = counterMode(settings);
  return {
    member_count: partyPersons(counts, categories),
    total_price: partyTotal(counts, categories),
    member_price: settings.member_price,
    ...ticketDateTime(now),
    payment_method: payment,
    member_mode: mode,
    ...categoryFields(
      mode,
      (c) => counts[c.key],
      (c) => settings[c.priceField],
    ),
  };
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
