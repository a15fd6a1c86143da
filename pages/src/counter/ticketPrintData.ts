import type { CategoryFields, MemberMode, PaymentMethod } from "../store/types";

/** What the ticket panel hands to the ticket document: one issued ticket. */
export interface TicketPrintData extends CategoryFields {
  number: string;
  member_count: number;
  total_price: number;
  member_price: number;
  /** DD/MM/YYYY, local calendar day. */
  date: string;
  /** HH:MM:SS, local 24-hour time. */
  time: string;
  payment_method: PaymentMethod;
  member_mode: MemberMode;
}
