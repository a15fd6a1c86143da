// Mending a counter's mistakes without touching a ticket's row: a void and a reprint are
// records of their own that point at the ticket (kinds "ticket_void" and "reprint"), only
// ever added, as the venue server that will gather them from every counter expects.

import { localDateString } from "./calendar";
import { isSignedIn } from "./credentials";
import { dayTotalPut, readDayTotal, VOID_KIND } from "./dayTotals";
import { openRecord, queuedWrite, readRecordList, sealedPut, storedRowsOf } from "./recordIo";
import { newRecordId, ticketDayOf } from "./recordPlaces";
import { isRowConflict, type DayRange, type RecordRows, type RowWrite } from "./rows";
import { withVoid } from "../figures/dayTotal";
import type { TicketReprint, TicketVoid, Transaction, VoidedBy, VoidReason } from "./types";
import { VOID_REASONS } from "./types";
import { voidReasonText } from "./voidReasons";

export const REPRINT_KIND = "reprint";

/** The longest text an operator may give for "Other". */
export const MAX_REASON_TEXT = 200;

export interface VoidRequest {
  ticketNumber: string;
  reason: VoidReason;
  /** Required, and kept, only with "Other". */
  reasonText?: string;
  by: VoidedBy;
}

interface FoundTicket {
  ticket: Transaction;
  day: string;
}

/** The stored ticket of that number, read from the rows of the day its number names. */
async function findTicket(rows: RecordRows, number: string): Promise<FoundTicket> {
  const day = ticketDayOf({ ticket_number: number });
  if (day === "") {
    throw new Error(
      `"${number}" is not a ticket number: they read like 20250314-ZUVO-001, or 20250314-ZUVO-G2-001 at a counter of a venue.`,
    );
  }
  for await (const row of storedRowsOf(rows, "transaction", { fromDay: day, toDay: day })) {
    const ticket = await openRecord<Transaction>("transaction", row.id, row.body);
    if (ticket?.ticket_number === number) return { ticket: { ...ticket, id: row.id }, day };
  }
  throw new Error(`There is no ticket ${number}: nothing was voided or printed.`);
}

async function voidOf(rows: RecordRows, ticketId: string): Promise<TicketVoid | null> {
  const body = await rows.read(VOID_KIND, ticketId);
  if (body === null) return null;
  return (await openRecord<TicketVoid>(VOID_KIND, ticketId, body)) ?? ({} as TicketVoid);
}

function alreadyVoided(number: string, found: TicketVoid): Error {
  const reason = found.reason ? ` (${voidReasonText(found)})` : "";
  return new Error(`Ticket ${number} is already voided${reason}: nothing was done.`);
}

function checkReason(request: VoidRequest): string {
  if (!VOID_REASONS.includes(request.reason)) {
    throw new Error(`Choose a reason for voiding ticket ${request.ticketNumber}.`);
  }
  if (request.reason !== "Other") return "";
  const text = (request.reasonText ?? "").trim();
  if (text === "") throw new Error("Say in a few words why the ticket is voided.");
  if (text.length > MAX_REASON_TEXT) {
    throw new Error(`The reason is at most ${MAX_REASON_TEXT} characters (it has ${text.length}).`);
  }
  return text;
}

/**
 * Voids the ticket: stores the void and takes the ticket out of its day's total, in one
 * batch. The counter voids only the local day's tickets; an older one needs a signed-in
 * admin. A missing or already voided ticket is refused with nothing written.
 */
export async function voidTicket(
  request: VoidRequest,
  now: Date = new Date(),
): Promise<TicketVoid> {
  const reasonText = checkReason(request);
  const number = request.ticketNumber.trim();
  // Asked before the queue: an expired sign-in is removed by a write of its own.
  const admin = request.by === "admin" && (await isSignedIn());
  return queuedWrite(VOID_KIND, async (rows) => {
    const { ticket, day } = await findTicket(rows, number);
    if (day !== localDateString(now) && !admin) {
      throw new Error(
        `Ticket ${number} is of ${day}: only a signed-in admin can void a ticket of an earlier day.`,
      );
    }
    const record: TicketVoid = {
      id: ticket.id,
      ticket_id: ticket.id,
      ticket_number: number,
      amount: typeof ticket.total_amount === "number" ? ticket.total_amount : 0,
      payment_method: ticket.payment_method ?? "cash",
      reason: request.reason,
      reason_text: reasonText,
      voided_by: request.by,
      counter: request.by === "admin" ? "Admin console" : "Counter",
      created_at: now.toISOString(),
    };
    for (let attempt = 1; ; attempt++) {
      const found = await voidOf(rows, ticket.id);
      if (found !== null) throw alreadyVoided(number, found);
      const { body: totalBody, total } = await readDayTotal(rows, day);
      const batch: RowWrite[] = [
        // expect null: two windows voiding the same ticket cannot both succeed.
        await sealedPut(VOID_KIND, ticket.id, JSON.stringify(record), {
          day,
          created: record.created_at,
          expect: null,
        }),
      ];
      // Without a stored total there is nothing to take it off; the next read works it out.
      if (total) batch.push(await dayTotalPut(withVoid(total, ticket), totalBody));
      try {
        await rows.write(batch);
        return record;
      } catch (error) {
        if (!isRowConflict(error) || attempt >= 3) throw error;
      }
    }
  });
}

/**
 * Records a reprint of the ticket and gives the ticket to print marked DUPLICATE. A
 * missing or voided ticket, or a record that cannot be written, prints nothing.
 */
export function recordReprint(
  ticketNumber: string,
  counter: string,
  now: Date = new Date(),
): Promise<{ ticket: Transaction; reprint: TicketReprint }> {
  const number = ticketNumber.trim();
  return queuedWrite(REPRINT_KIND, async (rows) => {
    const { ticket } = await findTicket(rows, number);
    const found = await voidOf(rows, ticket.id);
    if (found !== null) {
      throw new Error(
        `Ticket ${number} is voided (${voidReasonText(found)}), so it is not printed again.`,
      );
    }
    const reprint: TicketReprint = {
      id: newRecordId(),
      ticket_id: ticket.id,
      ticket_number: number,
      counter,
      created_at: now.toISOString(),
    };
    await rows.write([
      await sealedPut(REPRINT_KIND, reprint.id, JSON.stringify(reprint), {
        day: localDateString(now),
        created: reprint.created_at,
      }),
    ]);
    return { ticket, reprint };
  });
}

/** The voids of the tickets of the days in the range (all when left out), newest first. */
export function getVoids(range?: DayRange): Promise<TicketVoid[]> {
  return readRecordList<TicketVoid>(VOID_KIND, range);
}

/** The reprints made on the days in the range (all when left out), newest first. */
export function getReprints(range?: DayRange): Promise<TicketReprint[]> {
  return readRecordList<TicketReprint>(REPRINT_KIND, range);
}
