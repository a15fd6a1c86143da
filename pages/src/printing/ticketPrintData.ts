// A sold ticket as its document prints it, drawn from the party and the settings at one instant.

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
import { partyCategories, partyPersons, partyTotal, type PartyCounts } from "./party";

/** What the ticket panel hands to the ticket document: one issued ticket. */
export interface TicketPrintData extends CategoryFields {
  number: string;
  member_count: number;
  total_price: number;
  member_price: number;
  /** DD/MM/YYYY, local calendar day. */
  date: string;
  /** HH:MM:SS, local 24-hour time. */
  time: string;
  payment_method: PaymentMethod;
  member_mode: MemberMode;
  /** Set on a reprint: the moment it was printed again, which the ticket shows under DUPLICATE. */
  duplicate?: { date: string; time: string };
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
export function categoryFields(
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

/** The counting mode a stored ticket was sold in, told by the category fields it carries. */
function modeOfTicket(ticket: CategoryFields): MemberMode {
  if (ticket.male_count !== undefined || ticket.female_count !== undefined) {
    return "male_female_child";
  }
  return ticket.adult_count !== undefined ? "adult_child" : "members";
}

/**
 * A stored ticket as it printed when sold (its own number, moment, counts and prices,
 * whatever the settings say now), marked as a duplicate printed at `reprintedAt`.
 */
export function duplicatePrintData(ticket: Transaction, reprintedAt: Date): TicketPrintData {
  const sold = new Date(ticket.transaction_date);
  const member_mode = modeOfTicket(ticket);
  return {
    number: ticket.ticket_number,
    member_count: ticket.member_count,
    total_price: ticket.total_amount,
    member_price: ticket.member_price,
    ...ticketDateTime(Number.isNaN(sold.getTime()) ? new Date(ticket.created_at) : sold),
    payment_method: ticket.payment_method === "upi" ? "upi" : "cash",
    member_mode,
    ...categoryFields(
      member_mode,
      (c) => ticket[c.countField as keyof CategoryFields],
      (c) => ticket[c.priceField as keyof CategoryFields],
    ),
    duplicate: ticketDateTime(reprintedAt),
  };
}
