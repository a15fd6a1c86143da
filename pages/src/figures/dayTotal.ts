// A day's ticket figures by payment method, kept as one row beside the day's tickets (the
// store's day totals): a period's tiles and breakdown then read one row per day, not every
// ticket. The voided tickets are out of the figures and still among the rows counted.

import type { Transaction } from "../store/types";

export interface TicketFigures {
  tickets: number;
  members: number;
  amount: number;
  adults: number;
  children: number;
  males: number;
  females: number;
}

/** Figures by payment method: one ticket's, or one day's totals. */
export interface PaymentFigures {
  cash: TicketFigures;
  upi: TicketFigures;
}

export interface DayTotal extends PaymentFigures {
  /** The tickets' serial day, YYYY-MM-DD. */
  day: string;
  /** The day's ticket rows these figures account for, rows that do not open here included. */
  rows: number;
}

const FIGURE_FIELDS: readonly (keyof TicketFigures)[] = [
  "tickets",
  "members",
  "amount",
  "adults",
  "children",
  "males",
  "females",
];

/** Older tickets carry no payment method; they were all paid in cash. */
export function isCashPayment(transaction: Pick<Transaction, "payment_method">): boolean {
  return transaction.payment_method === undefined || transaction.payment_method === "cash";
}

export function noFigures(): TicketFigures {
  return { tickets: 0, members: 0, amount: 0, adults: 0, children: 0, males: 0, females: 0 };
}

export function emptyDayTotal(day: string): DayTotal {
  return { day, rows: 0, cash: noFigures(), upi: noFigures() };
}

/** A count or amount as a number; anything else an odd record holds counts 0. */
function figure(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) ? value : 0;
}

/**
 * The total with one ticket row added (sign 1) or taken away (sign -1). A row that
 * does not open here (null) changes only the count of rows.
 */
export function withTicket(total: DayTotal, ticket: Transaction | null, sign: 1 | -1): DayTotal {
  const next: DayTotal = { ...total, rows: total.rows + sign };
  if (ticket === null) return next;
  const method = isCashPayment(ticket) ? "cash" : "upi";
  const was = total[method];
  next[method] = {
    tickets: was.tickets + sign,
    members: was.members + sign * figure(ticket.member_count),
    amount: was.amount + sign * figure(ticket.total_amount),
    adults: was.adults + sign * figure(ticket.adult_count),
    children: was.children + sign * figure(ticket.child_count),
    males: was.males + sign * figure(ticket.male_count),
    females: was.females + sign * figure(ticket.female_count),
  };
  return next;
}

/**
 * The total with a voided ticket taken out of the figures; its row still stands, so the
 * count of rows, by which a stale total is found, stays.
 */
export function withVoid(total: DayTotal, ticket: Transaction): DayTotal {
  return { ...withTicket(total, ticket, -1), rows: total.rows };
}

/** The tickets that stand: those no void points at. */
export function standingTickets<T extends { id: string }>(
  tickets: readonly T[],
  voided: ReadonlySet<string>,
): T[] {
  return voided.size === 0 ? [...tickets] : tickets.filter((t) => !voided.has(t.id));
}

function parseFigures(value: unknown): TicketFigures | null {
  if (typeof value !== "object" || value === null) return null;
  const record = value as Record<string, unknown>;
  const figures = noFigures();
  for (const field of FIGURE_FIELDS) {
    const n = record[field];
    if (typeof n !== "number" || !Number.isFinite(n)) return null;
    figures[field] = n;
  }
  return figures;
}

/** The total a row's plain text holds, or null when it is not one of the day. */
export function parseDayTotal(plain: string | null, day: string): DayTotal | null {
  if (plain === null) return null;
  let value: unknown;
  try {
    value = JSON.parse(plain);
  } catch {
    return null;
  }
  if (typeof value !== "object" || value === null) return null;
  const record = value as Record<string, unknown>;
  const rows = record.rows;
  if (record.day !== day || typeof rows !== "number" || !Number.isInteger(rows)) return null;
  const cash = parseFigures(record.cash);
  const upi = parseFigures(record.upi);
  return cash && upi ? { day, rows, cash, upi } : null;
}

/** Tickets of both payment methods. */
export function ticketsOf(total: DayTotal): number {
  return total.cash.tickets + total.upi.tickets;
}
