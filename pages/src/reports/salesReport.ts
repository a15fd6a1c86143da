// What the ticket sales report is made of, whichever format it is written in.

import type { MemberMode, TicketVoid, Transaction } from "../store/types";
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
