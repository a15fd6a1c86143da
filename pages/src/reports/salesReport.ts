// What the ticket sales report is made of, whichever format it is written in.

import type { MemberMode, Transaction } from "../store/types";
import type { Deductions } from "./ledger";
import type { PeriodRow, SalesSummary } from "./sales";

/** What the ticket sales report prints besides its tickets. */
export interface SalesReport {
  summary: SalesSummary;
  rows: readonly PeriodRow[];
  periodLabel: string;
  currencySymbol: string;
  deductions: Deductions;
  memberMode: MemberMode;
}

/** A report's tickets in list order, a batch at a time (a page of the store, or all at once). */
export type TicketBatches =
  Iterable<readonly Transaction[]> | AsyncIterable<readonly Transaction[]>;

export interface WriteOptions {
  now?: Date;
  /** Told how many tickets are in the document so far, after each batch. */
  onTickets?: (done: number) => void;
}
