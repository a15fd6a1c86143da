// A ticket's number: its day, the counter that drew it when the counter is one of a venue's,
// and that counter's serial of the day. Each counter of a venue keeps its own serial, so its
// code keeps the numbers of two counters apart without asking the server; a counter alone
// keeps the form its numbers always had.

const CODE = "[A-Z][A-Z0-9]{0,3}";

/** A counter's code in its venue: 1 to 4 capital letters and digits, a letter first. */
export const COUNTER_CODE = new RegExp(`^${CODE}$`);

export interface TicketNumberParts {
  /** YYYY-MM-DD. */
  day: string;
  /** The code of the venue's counter that drew it; null for a counter alone. */
  counter: string | null;
  serial: number;
}

const TICKET_NUMBER = new RegExp(`^(\\d{4})(\\d{2})(\\d{2})-ZUVO-(?:(${CODE})-)?(\\d{3,})$`);

/**
 * YYYYMMDD-ZUVO-NNN alone, YYYYMMDD-ZUVO-<code>-NNN in a venue: at least three digits, no
 * upper limit. `serialId` is the day as YYYYMMDD.
 */
export function ticketNumber(serialId: string, count: number, counter: string | null): string {
  if (counter !== null && !COUNTER_CODE.test(counter)) {
    throw new Error(
      `"${counter}" is not a counter code (1 to 4 capital letters and digits, a letter first): set this counter's code again in Admin → Counters.`,
    );
  }
  const serial = String(count).padStart(3, "0");
  return counter === null ? `${serialId}-ZUVO-${serial}` : `${serialId}-ZUVO-${counter}-${serial}`;
}

/** The parts of a ticket number of either form; null for any other text. */
export function readTicketNumber(text: string): TicketNumberParts | null {
  const match = TICKET_NUMBER.exec(text);
  if (!match) return null;
  const [, year, month, day, counter, serial] = match;
  return { day: `${year}-${month}-${day}`, counter: counter ?? null, serial: Number(serial) };
}
