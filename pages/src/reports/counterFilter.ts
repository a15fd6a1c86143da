// Which counter's tickets a report shows. Every counter of a venue holds every counter's rows,
// so a period's tickets are told apart by the code in their numbers; the numbers a counter drew
// alone, before it joined the venue, carry none and form a group of their own.

import { readTicketNumber } from "../store/ticketNumbers";

/** Every counter's tickets. Lower case: no counter code can read so. */
export const ALL_COUNTERS = "all";
/** The tickets whose numbers carry no counter code. */
export const NO_CODE = "none";

/** ALL_COUNTERS, NO_CODE or a counter's code. */
export type CounterFilter = string;

/** The group of a ticket number: its counter's code, or NO_CODE. */
export function counterOfNumber(ticketNumber: string): CounterFilter {
  return readTicketNumber(ticketNumber)?.counter ?? NO_CODE;
}

/** Whether the filter keeps the ticket of this number. */
export function keepsNumber(filter: CounterFilter, ticketNumber: string): boolean {
  return filter === ALL_COUNTERS || counterOfNumber(ticketNumber) === filter;
}

/** The tickets the filter keeps, in their order. */
export function keptTickets<T extends { ticket_number: string }>(
  filter: CounterFilter,
  tickets: readonly T[],
): T[] {
  return filter === ALL_COUNTERS
    ? [...tickets]
    : tickets.filter((t) => keepsNumber(filter, t.ticket_number));
}

/** How the choice reads in the filter and on a document. */
export function counterLabel(filter: CounterFilter): string {
  if (filter === ALL_COUNTERS) return "All counters";
  if (filter === NO_CODE) return "No code (sold before the venue)";
  return `Counter ${filter}`;
}

/** The groups seen, codes in their order and the numbers without a code last. */
export function orderedCounters(seen: Iterable<CounterFilter>): CounterFilter[] {
  const codes = [...new Set(seen)];
  const hasNoCode = codes.includes(NO_CODE);
  const ordered = codes
    .filter((c) => c !== NO_CODE && c !== ALL_COUNTERS)
    .sort((a, b) => a.localeCompare(b, "en", { numeric: true }));
  return hasNoCode ? [...ordered, NO_CODE] : ordered;
}
