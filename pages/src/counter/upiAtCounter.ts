// What the confirmation shows for a UPI sale: the payment link of the exact total, with a
// note naming the ticket by the number it is about to get.

import { expectedTicketNumber } from "../store";
import type { Settings } from "../store/types";
import { payeeNameProblem, upiIdProblem, upiLink } from "../printing/upiPayment";

export interface UpiCodeShown {
  link: string;
  payee: string;
}

/**
 * The code to show, or null: without a usable UPI ID (or with nothing to pay) the
 * confirmation stays as it was. A number that cannot be read leaves the note without it.
 */
export async function showUpiCode(
  settings: Settings,
  total: number,
  now: Date = new Date(),
): Promise<UpiCodeShown | null> {
  const upiId = (settings.upi_id ?? "").trim();
  const payee = (settings.upi_payee ?? "").trim();
  if (upiId === "" || total <= 0) return null;
  const problem = upiIdProblem(upiId) ?? payeeNameProblem(upiId, payee);
  if (problem !== null) {
    console.warn(`[counter] no UPI code shown: ${problem}`);
    return null;
  }
  let number = "";
  try {
    number = await expectedTicketNumber(now);
  } catch (error) {
    console.warn("[counter] the next ticket number could not be read for the UPI note", error);
  }
  const note = `${settings.ticket_title} ${number}`.trim();
  return { link: upiLink({ upiId, payee, amount: total, note }), payee };
}
