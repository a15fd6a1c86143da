// The records the system keeps, field by field in stored order.

export type MemberMode = "members" | "adult_child" | "male_female_child";
export type PaymentMethod = "cash" | "upi";

export interface Settings {
  id: string;
  member_price: number;
  adult_price: number;
  child_price: number;
  male_price: number;
  female_price: number;
  member_mode: MemberMode;
  currency: string;
  currency_symbol: string;
  header_top: string;
  header_title: string;
  header_bottom: string;
  ticket_title: string;
  ticket_subtitle: string;
  logo_url: string | null;
  primary_color: string;
  secondary_color: string;
  accent_color: string;
  background_color: string;
  text_color: string;
  font_family: string;
  footer_text: string;
  show_date_time: boolean;
  show_ticket_number: boolean;
  tickets_per_row: number;
  /** The payee's UPI address (name@handle) for the counter's payment code; "" shows none. */
  upi_id: string;
  /** The payee's name the paying app shows. */
  upi_payee: string;
  created_at: string;
  updated_at: string;
}

/**
 * Count and price of each category; only tickets of the adult/child and
 * male/female/child modes carry them.
 */
export interface CategoryFields {
  adult_count?: number;
  adult_price?: number;
  child_count?: number;
  child_price?: number;
  male_count?: number;
  male_price?: number;
  female_count?: number;
  female_price?: number;
}

/** A ticket's own fields; addTransaction draws ticket_number and adds id, total_persons and created_at. */
export interface TransactionInput extends CategoryFields {
  ticket_number: string;
  transaction_date: string;
  member_count: number;
  member_price: number;
  total_amount: number;
  currency: string;
  /**
   * A PaymentMethod on the tickets this version issues; older records may hold another text
   * or lack it, and readers count a missing method as cash.
   */
  payment_method?: string;
  notes: null;
}

export interface Transaction extends TransactionInput {
  id: string;
  total_persons: number;
  created_at: string;
}

/** The reasons an operator chooses from when voiding a ticket. */
export const VOID_REASONS = [
  "Wrong count",
  "Wrong payment method",
  "Party left",
  "Printer problem",
  "Other",
] as const;

export type VoidReason = (typeof VOID_REASONS)[number];

/** Who voided a ticket: the counter (today's tickets) or a signed-in admin (any day's). */
export type VoidedBy = "operator" | "admin";

/**
 * A void: a record of its own that points at the ticket, whose row never changes. Its id
 * is the ticket's id, so a ticket is voided at most once; its row's day is the ticket's
 * day, so a period's voids are read with the period's tickets.
 */
export interface TicketVoid {
  id: string;
  ticket_id: string;
  ticket_number: string;
  /** The ticket's amount and payment method, copied for the report's Voids section. */
  amount: number;
  payment_method: string;
  reason: VoidReason;
  /** The operator's own words when the reason is "Other"; "" otherwise. */
  reason_text: string;
  voided_by: VoidedBy;
  /** Where it was done: "Counter" or "Admin console". */
  counter: string;
  created_at: string;
}

/** A reprint marked DUPLICATE: the ticket's number and when and where it was printed again. */
export interface TicketReprint {
  id: string;
  ticket_id: string;
  ticket_number: string;
  counter: string;
  created_at: string;
}

/** The day's figures a close keeps for its Z report, as they stood at the close. */
export interface CloseFigures {
  member_mode: MemberMode;
  tickets: number;
  persons: number;
  members: number;
  adults: number;
  children: number;
  males: number;
  females: number;
  cash_tickets: number;
  cash_revenue: number;
  upi_tickets: number;
  upi_revenue: number;
  voided_tickets: number;
  /** Every cash ticket sold and the cash of those voided, as the drawer saw them. */
  cash_sold: number;
  voided_cash: number;
  voided_amount: number;
  reprints: number;
  commissions: number;
  expenses: number;
  /** The part of the commissions and expenses paid out of the drawer. */
  commissions_from_drawer: number;
  expenses_from_drawer: number;
}

/** A day closed with its cash counted: a record of its own, never changed once stored. */
export interface DayClose {
  id: string;
  /** The closed local day, YYYY-MM-DD. */
  day: string;
  /** How many of each note and coin were counted, by piece ("note500", "coin1"…). */
  counts: Record<string, number>;
  opening_float: number;
  /** The float left in the drawer for the next day, which opens with it. */
  float_left: number;
  figures: CloseFigures;
  expected: number;
  counted: number;
  /** Counted less expected: below 0 when cash is missing. */
  difference: number;
  counter: string;
  created_at: string;
}

/** A closed day opened again for sales by an admin; points at the close it lifts. */
export interface DayReopen {
  id: string;
  day: string;
  close_id: string;
  by: "admin";
  created_at: string;
}

export interface CommissionInput {
  person_name: string;
  phone: string;
  amount: number;
  currency: string;
  /** Local calendar date of entry, YYYY-MM-DD. */
  date: string;
  notes: string | null;
  /** Paid out of the cash drawer (absent on older entries, which all were). */
  from_drawer?: boolean;
}

export interface Commission extends CommissionInput {
  id: string;
  created_at: string;
}

export interface ExpenseInput {
  description: string;
  amount: number;
  currency: string;
  category: string | null;
  /** Local calendar date of entry, YYYY-MM-DD. */
  date: string;
  notes: string | null;
  /** Paid out of the cash drawer (absent on older entries, which all were). */
  from_drawer?: boolean;
}

export interface Expense extends ExpenseInput {
  id: string;
  created_at: string;
}

export interface AdminToken {
  expires: number;
}

/** The administrator's sign-in; the password is kept only as a salted PBKDF2-SHA256 hash. */
export interface Credentials {
  username: string;
  /** Hexadecimal PBKDF2-SHA256 output, 32 bytes. */
  password_hash: string;
  /** Hexadecimal random salt, 16 bytes. */
  password_salt: string;
  iterations: number;
}

/** What the credentials form hands to saveCredentials: the password as typed. */
export interface NewCredentials {
  username: string;
  password: string;
}

/** One line of the backup list. */
export interface BackupDuzov {
  /** The backup file name (with the host) or the browser backup's key. */
  key: string;
  /** ISO-8601 UTC moment read from the name. */
  timestamp: string;
  /** That moment in local time, "en-IN" style. */
  label: string;
}
