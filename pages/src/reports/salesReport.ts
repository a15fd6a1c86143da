// What the ticket sales report is made of, whichever format it is written in.

import type { DayClose, DayReopen, MemberMode, TicketVoid, Transaction } from "../store/types";
import type { CounterFilter } from "./counterFilter";
import type { Deductions } from "./ledger";
import type { PeriodRow, SalesSummary } from "../figures/periodFigures";

/** What the ticket sales report prints besides its tickets. */
export interface SalesReport {
  summary: SalesSummary;
  rows: readonly PeriodRow[];
  periodLabel: string;
  currencySymbol: string;
  deductions: Deductions;
  memberMode: MemberMode;
  /**
   * The voids of the period's tickets: those tickets are left out of the list (the
   * summary and rows already leave them out) and listed under "Voids".
   */
  voids?: readonly TicketVoid[];
  /** The closes of the period's days, newest first, listed under "Day Closes". */
  closes?: readonly ReportedClose[];
  /** Whose tickets it lists: every counter's when left out. */
  counter?: CounterFilter;
}

/** A day's close as the sales report lists it. */
export interface ReportedClose {
  day: string;
  created_at: string;
  expected: number;
  counted: number;
  difference: number;
  float_left: number;
  /** An admin opened the day again after this close. */
  reopened: boolean;
}

/** The closes as the report lists them, each marked when a reopen lifted it. */
export function reportedCloses(
  closes: readonly DayClose[],
  reopens: readonly DayReopen[],
): ReportedClose[] {
  const lifted = new Set(reopens.map((r) => r.close_id));
  return closes.map((c) => ({
    day: c.day,
    created_at: c.created_at,
    expected: c.expected,
    counted: c.counted,
    difference: c.difference,
    float_left: c.float_left,
    reopened: lifted.has(c.id),
  }));
}

/** DD/MM/YYYY of a YYYY-MM-DD day. */
export function dayLabel(day: string): string {
  const [y, m, d] = day.split("-");
  return `${d}/${m}/${y}`;
}

/** The tickets of a batch that no void of the report points at. */
export function standingOf(
  batch: readonly Transaction[],
  voided: ReadonlySet<string>,
): readonly Transaction[] {
  return voided.size === 0 ? batch : batch.filter((t) => !voided.has(t.id));
}

/** Who voided, as the Voids section says it. */
export function voidedByText(v: Pick<TicketVoid, "voided_by" | "counter">): string {
  return v.voided_by === "admin" ? "Admin" : `Operator (${v.counter || "Counter"})`;
}

/** A report's tickets in list order, a batch at a time (a page of the store, or all at once). */
export type TicketBatches =
  Iterable<readonly Transaction[]> | AsyncIterable<readonly Transaction[]>;

export interface WriteOptions {
  now?: Date;
  /** Told how many tickets are in the document so far, after each batch. */
  onTickets?: (done: number) => void;
}
