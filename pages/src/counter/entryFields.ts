// What the commission and expense forms read from their fields: the phone's digits,
// the amount, and the entry handed to the store, or nothing while a field is wrong.

import type { CommissionInput, ExpenseInput } from "../store/types";

export const PHONE_DIGITS = 10;

/** The digits of a typed or pasted phone number, at most the first ten. */
export function phoneDigits(text: string): string {
  return text.replace(/\D/g, "").slice(0, PHONE_DIGITS);
}

/** Some digits, but not yet ten: the field says so. */
export function isPartialPhone(digits: string): boolean {
  return digits.length > 0 && digits.length < PHONE_DIGITS;
}

// Digits with at most two decimals, nothing else: "1e3", "0x10", "1,000" or "Infinity" are
// not amounts. Ten whole digits are more than any counter pays out in one entry.
const PLAIN_AMOUNT = /^(?:\d{1,10}(?:\.\d{0,2})?|\.\d{1,2})$/;

/** The amount a field reads, when it is a plain decimal greater than 0; otherwise null. */
export function parseAmount(text: string): number | null {
  const trimmed = text.trim();
  if (!PLAIN_AMOUNT.test(trimmed)) return null;
  const amount = Number(trimmed);
  return amount > 0 ? amount : null;
}

/** An amount as the form writes it back into its field: a plain number, at most two decimals. */
export function amountText(amount: number): string {
  return Number.isFinite(amount) ? String(Number(amount.toFixed(2))) : "";
}

/** Trimmed text, or null when nothing is left. */
function optional(text: string): string | null {
  const trimmed = text.trim();
  return trimmed === "" ? null : trimmed;
}

export interface CommissionFields {
  name: string;
  phone: string;
  amount: string;
  notes: string;
  /** Paid out of the cash drawer: on unless the operator says otherwise. */
  fromDrawer: boolean;
}

export interface ExpenseFields {
  description: string;
  category: string;
  amount: string;
  notes: string;
  fromDrawer: boolean;
}

export const emptyCommissionFields: CommissionFields = {
  name: "",
  phone: "",
  amount: "",
  notes: "",
  fromDrawer: true,
};
export const emptyExpenseFields: ExpenseFields = {
  description: "",
  category: "",
  amount: "",
  notes: "",
  fromDrawer: true,
};

/** The commission to store, or null while the name, phone or amount is missing or wrong. */
export function commissionInput(
  fields: CommissionFields,
  currency: string,
  day: string,
): CommissionInput | null {
  const name = fields.name.trim();
  const amount = parseAmount(fields.amount);
  if (name === "" || fields.phone.length !== PHONE_DIGITS || !/^\d+$/.test(fields.phone)) {
    return null;
  }
  if (amount === null) return null;
  return {
    person_name: name,
    phone: fields.phone,
    amount,
    currency,
    date: day,
    notes: optional(fields.notes),
    from_drawer: fields.fromDrawer,
  };
}

/** The expense to store, or null while the description or amount is missing or wrong. */
export function expenseInput(
  fields: ExpenseFields,
  currency: string,
  day: string,
): ExpenseInput | null {
  const description = fields.description.trim();
  const amount = parseAmount(fields.amount);
  if (description === "" || amount === null) return null;
  return {
    description,
    amount,
    currency,
    category: optional(fields.category),
    date: day,
    notes: optional(fields.notes),
    from_drawer: fields.fromDrawer,
  };
}

/** The expense form's alert: an amount typed that is not one. */
export function isWrongAmount(text: string): boolean {
  return text !== "" && parseAmount(text) === null;
}

/** The commission form's Add can be pressed. */
export function isCommissionComplete(fields: CommissionFields): boolean {
  return commissionInput(fields, "", "") !== null;
}

/** The expense form's Add can be pressed. */
export function isExpenseComplete(fields: ExpenseFields): boolean {
  return expenseInput(fields, "", "") !== null;
}
