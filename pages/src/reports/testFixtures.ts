// Records for the report tests, with only the fields a case cares about given.

import type { Commission, Expense, Transaction } from "../store/types";

let serial = 0;

export function sale(fields: Partial<Transaction> & { transaction_date: string }): Transaction {
  serial += 1;
  return {
    id: `t-${serial}`,
    ticket_number: `20260110-ZUVO-${String(serial).padStart(3, "0")}`,
    member_count: 1,
    member_price: 50,
    total_amount: 50,
    currency: "INR",
    payment_method: "cash",
    notes: null,
    total_persons: fields.member_count ?? 1,
    created_at: fields.transaction_date,
    ...fields,
  };
}

export function commission(
  fields: Partial<Commission> & { person_name: string; amount: number },
): Commission {
  serial += 1;
  return {
    id: `c-${serial}`,
    phone: "",
    currency: "INR",
    date: "2026-01-10",
    notes: null,
    created_at: "2026-01-10T06:00:00.000Z",
    ...fields,
  };
}

export function expense(
  fields: Partial<Expense> & { description: string; amount: number },
): Expense {
  serial += 1;
  return {
    id: `e-${serial}`,
    currency: "INR",
    category: null,
    date: "2026-01-10",
    notes: null,
    created_at: "2026-01-10T06:00:00.000Z",
    ...fields,
  };
}
