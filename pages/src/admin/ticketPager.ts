// The period's tickets for the "All Transactions" table, read from the store a page at
// a time as the table scrolls towards lines not read yet, never all at once.

import { getTransactionPage, type TicketPage } from "../store";
import type { Transaction } from "../store/types";
import type { PeriodDays } from "../reports";

export const TICKET_PAGE_ROWS = 250;

export type PageReader = (range: PeriodDays, cursor: string, limit: number) => Promise<TicketPage>;

export class TicketPager {
  readonly tickets: Transaction[] = [];
  private next: string | null = "";
  private reading: Promise<void> | null = null;
  private stopped = false;

  constructor(
    private readonly days: PeriodDays,
    private readonly read: PageReader = getTransactionPage,
    private readonly pageRows = TICKET_PAGE_ROWS,
    /** The tickets the list shows of each page (one counter's); every one when left out. */
    private readonly keep: (ticket: Transaction) => boolean = () => true,
  ) {}

  /** True once every page has been read. */
  get complete(): boolean {
    return this.next === null;
  }

  /** No more pages are read after this (the period or the records changed). */
  stop(): void {
    this.stopped = true;
  }

  /**
   * Reads pages until `lines` tickets are kept or none are left; calls `onPage` after
   * each page. Asked again while reading, it carries on from where it is.
   */
  async readUpTo(lines: number, onPage: () => void): Promise<void> {
    while (!this.stopped && this.tickets.length < lines && this.next !== null) {
      if (this.reading) {
        await this.reading;
        continue;
      }
      this.reading = (async () => {
        const page = await this.read(this.days, this.next ?? "", this.pageRows);
        if (this.stopped) return;
        this.tickets.push(...page.transactions.filter(this.keep));
        this.next = page.next;
      })();
      try {
        await this.reading;
      } finally {
        this.reading = null;
      }
      if (!this.stopped) onPage();
    }
  }
}
