// One pass over a period's tickets for what the day totals cannot tell: the visitors per hour,
// and, for a venue, which counters sold in the period and each one's day figures. The stored
// day totals count every counter together, so one counter's figures are summed here from its
// tickets, by the same sums.

import { emptyDayTotal, withTicket, withVoid, type DayTotal } from "../figures/dayTotal";
import { VisitorsTally, type VisitorsPerHour } from "../reports";
import {
  ALL_COUNTERS,
  counterOfNumber,
  orderedCounters,
  type CounterFilter,
} from "../reports/counterFilter";
import { localDateString } from "../store/calendar";
import { readTicketNumber } from "../store/ticketNumbers";
import type { MemberMode, Transaction } from "../store/types";

interface CounterPart {
  days: Map<string, DayTotal>;
  visitors: VisitorsTally;
}

/** The ticket's day: the one of its number, else of its sale on this clock. */
function dayOf(ticket: Transaction): string {
  const parts = readTicketNumber(ticket.ticket_number);
  if (parts) return parts.day;
  const at = new Date(ticket.transaction_date);
  return Number.isNaN(at.getTime()) ? "" : localDateString(at);
}

export class CounterTally {
  private readonly everyone: VisitorsTally;
  private readonly parts = new Map<CounterFilter, CounterPart>();

  constructor(
    private readonly mode: MemberMode,
    private readonly voided: ReadonlySet<string> = new Set(),
  ) {
    this.everyone = new VisitorsTally(mode, voided);
  }

  add(tickets: readonly Transaction[]): void {
    this.everyone.add(tickets);
    for (const ticket of tickets) {
      const counter = counterOfNumber(ticket.ticket_number);
      let part = this.parts.get(counter);
      if (!part) {
        part = { days: new Map(), visitors: new VisitorsTally(this.mode, this.voided) };
        this.parts.set(counter, part);
      }
      part.visitors.add([ticket]);
      const day = dayOf(ticket);
      let total = withTicket(part.days.get(day) ?? emptyDayTotal(day), ticket, 1);
      if (this.voided.has(ticket.id)) total = withVoid(total, ticket);
      part.days.set(day, total);
    }
  }

  /** The counters whose tickets were seen, in the filter's order. */
  counters(): CounterFilter[] {
    return orderedCounters(this.parts.keys());
  }

  /** The day totals of the counter's tickets, oldest first; none for ALL_COUNTERS. */
  totals(counter: CounterFilter): DayTotal[] {
    const days = this.parts.get(counter)?.days;
    if (!days) return [];
    return [...days.values()].sort((a, b) => a.day.localeCompare(b.day));
  }

  visitors(counter: CounterFilter): VisitorsPerHour {
    if (counter === ALL_COUNTERS) return this.everyone.result();
    return (this.parts.get(counter)?.visitors ?? new VisitorsTally(this.mode)).result();
  }
}
