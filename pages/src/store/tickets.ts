// Tickets and the daily serial. A ticket, the day's counter and the day's total are
// written in one batch, so a ticket is never stored without its number being used up
// or without being counted, and a failed write uses up nothing.

import { localDateString } from "./calendar";
import { counterCode } from "./counterCode";
import { closedDayError, closeHolding } from "./dayCloses";
import { DAY_TOTAL_KIND, dayTotalPut, readDayTotal, VOID_KIND } from "./dayTotals";
import { openRecord, queuedWrite, readRecordList, sealedPut } from "./recordIo";
import { newRecordId, ticketDayOf } from "./recordPlaces";
import { recordRows } from "./rowStore";
import { isRowConflict, type DayRange, type RowWrite } from "./rows";
import { emptyDayTotal, withTicket } from "../figures/dayTotal";
import type { Transaction, TransactionInput } from "./types";
import { readTicketNumber, ticketNumber } from "./ticketNumbers";
import { openBody } from "./values";

/** What the counter hands in: the ticket without its number, which the store draws. */
export type NewTransaction = Omit<TransactionInput, "ticket_number">;

/** Tries before a serial that keeps changing under another window gives up. */
export const SERIAL_ATTEMPTS = 5;

/** The serial row's id for a YYYY-MM-DD day: YYYYMMDD. */
export function serialIdOf(day: string): string {
  return day.replaceAll("-", "");
}

/** The count a serial's plain text holds; 0 for absent or unreadable. */
export function serialCount(plain: string | null): number {
  const taken = Number.parseInt(plain ?? "0", 10);
  return Number.isFinite(taken) && taken > 0 ? taken : 0;
}

/**
 * The highest serial of the counter's code among the day's tickets held: a counter of a venue
 * that lost its serials to a restore holds every ticket it sold again before it sells (the
 * host refuses the serial until then), so its next number is above them all.
 */
async function highestHeldSerial(day: string, counter: string): Promise<number> {
  const held = await readRecordList<Transaction>("transaction", { fromDay: day, toDay: day });
  let highest = 0;
  for (const ticket of held) {
    const parts = readTicketNumber(ticket.ticket_number);
    if (parts?.counter === counter && parts.day === day) highest = Math.max(highest, parts.serial);
  }
  return highest;
}

/**
 * The numbers of the day already taken: the count its serial row holds; for a day without one
 * at a counter of a venue, the highest of its own numbers among the day's tickets held. A
 * counter alone counts from 0 then, as it always did.
 */
async function takenCount(
  day: string,
  serialBody: string | null,
  counter: string | null,
): Promise<number> {
  const serialId = serialIdOf(day);
  if (serialBody !== null) return serialCount(await openBody("serial", serialId, serialBody));
  return counter === null ? 0 : highestHeldSerial(day, counter);
}

/**
 * Draws the next number of the local day and stores the ticket with it: the
 * input's fields, then id, total_persons and created_at. A closed day sells nothing.
 */
export function addTransaction(
  input: NewTransaction,
  now: Date = new Date(),
): Promise<Transaction> {
  // A number passed in by mistake is not the store's to keep.
  const fields: Partial<TransactionInput> = { ...input };
  delete fields.ticket_number;
  const day = localDateString(now);
  const serialId = serialIdOf(day);
  return queuedWrite("transaction", async (rows) => {
    const readNumbers = () => Promise.all([rows.read("serial", serialId), readDayTotal(rows, day)]);
    // The day's close and the counter's code are read beside its serial and total, not before
    // them: one wait on the host fewer between the click and the print.
    const [close, numbers, counter] = await Promise.all([
      closeHolding(rows, day),
      readNumbers(),
      counterCode(),
    ]);
    if (close !== null) throw closedDayError(close);
    let [serialBody, dayTotal] = numbers;
    for (let attempt = 1; ; attempt++) {
      const count = (await takenCount(day, serialBody, counter)) + 1;
      const record = {
        ticket_number: ticketNumber(serialId, count, counter),
        ...fields,
        id: newRecordId(),
        total_persons: input.member_count,
        created_at: now.toISOString(),
      } as Transaction;
      try {
        // Sealed side by side: the three seals are the only work between the click and the write.
        const batch = await Promise.all([
          sealedPut("serial", serialId, String(count), { day, expect: serialBody }),
          sealedPut("transaction", record.id, JSON.stringify(record), {
            day,
            created: record.created_at,
          }),
          dayTotalPut(withTicket(dayTotal.total ?? emptyDayTotal(day), record, 1), dayTotal.body),
        ]);
        await rows.write(batch);
        return record;
      } catch (error) {
        if (!isRowConflict(error)) throw error;
        if (attempt >= SERIAL_ATTEMPTS) {
          throw new Error(
            `Ticket number of ${day} not drawn: another window took numbers at the same moment ${SERIAL_ATTEMPTS} times. Press Print again.`,
          );
        }
        [serialBody, dayTotal] = await readNumbers();
      }
    }
  });
}

/**
 * The number the next ticket of the local day will most likely get, to name it before it is
 * drawn (the UPI note); another window drawing first takes it, so it is never stored.
 */
export async function expectedTicketNumber(now: Date = new Date()): Promise<string> {
  const day = localDateString(now);
  const serialId = serialIdOf(day);
  const [body, counter] = await Promise.all([recordRows().read("serial", serialId), counterCode()]);
  return ticketNumber(serialId, (await takenCount(day, body, counter)) + 1, counter);
}

/** The tickets of the days in the range (all when left out), newest first. */
export function getTransactions(range?: DayRange): Promise<Transaction[]> {
  return readRecordList<Transaction>("transaction", range);
}

/**
 * Removes the ticket and takes it off its day's total, in one batch, with the void that
 * points at it (a voided ticket is already out of the figures); an id that is not
 * stored still counts as a change.
 */
export function deleteTransaction(id: string): Promise<void> {
  return queuedWrite("transaction", async (rows) => {
    await refuseInVenue();
    for (let attempt = 1; ; attempt++) {
      const batch: RowWrite[] = [{ op: "delete", kind: "transaction", id }];
      const [body, voided] = await Promise.all([
        rows.read("transaction", id),
        rows.read(VOID_KIND, id),
      ]);
      if (voided !== null) batch.push({ op: "delete", kind: VOID_KIND, id });
      const ticket =
        body === null
          ? null
          : await openRecord<Transaction & Record<string, unknown>>("transaction", id, body);
      const day = ticket === null ? "" : ticketDayOf(ticket);
      if (day !== "") {
        const { body: totalBody, total } = await readDayTotal(rows, day);
        // Without a stored total there is nothing to take it off; the next read works it out.
        if (total) {
          const next =
            voided === null ? withTicket(total, ticket, -1) : { ...total, rows: total.rows - 1 };
          batch.unshift(await dayTotalPut(next, totalBody));
        }
      }
      try {
        await rows.write(batch);
        return;
      } catch (error) {
        if (!isRowConflict(error) || attempt >= SERIAL_ATTEMPTS) throw error;
      }
    }
  });
}

/** The voids and reprints go with the tickets they point at. */
const TICKET_KINDS: RowWrite[] = [
  { op: "clear", kind: "transaction" },
  { op: "clear", kind: DAY_TOTAL_KIND },
  { op: "clear", kind: VOID_KIND },
  { op: "clear", kind: "reprint" },
];

/** Removes every ticket and the day totals; the daily counters stay, so numbering continues. */
export function clearTransactions(): Promise<void> {
  return queuedWrite("transaction", async (rows) => {
    await refuseInVenue();
    await rows.write(TICKET_KINDS);
  });
}

/** Removes every ticket, the day totals and every daily counter; numbering starts at 001 again. */
export function clearTransactionsAndSerials(): Promise<void> {
  return queuedWrite(undefined, async (rows) => {
    await refuseInVenue();
    await rows.write([...TICKET_KINDS, { op: "clear", kind: "serial" }]);
  });
}

/**
 * Deleting is for a counter alone. In a venue every counter and the server keep each ticket:
 * a delete here would reach none of them, the books would differ, and numbering from 001
 * again would repeat numbers the server holds.
 */
async function refuseInVenue(): Promise<void> {
  let code: string | null;
  try {
    code = await counterCode();
  } catch {
    throw new Error(
      "Nothing was deleted: whether this counter is one of a venue could not be read. Try again.",
    );
  }
  if (code === null) return;
  throw new Error(
    `Tickets are not deleted on counter ${code} of a venue: every counter and the venue server keep each ticket, so a delete here would make the books differ. Void a ticket instead; to start afresh, leave the venue first (Admin → Counters).`,
  );
}
