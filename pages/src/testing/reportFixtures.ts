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

type TicketAmounts = Pick<Transaction, "total_amount"> & Partial<Pick<Transaction, "member_price">>;

/**
 * One day's three tickets in India, newest first as the store keeps them: 14:45 by UPI, 10:30 in
 * cash, and 00:10 saved before the payment method was kept. `amounts` price them in that order.
 */
export function dayOfSales([upi, cash, legacyAmounts]: readonly [
  TicketAmounts,
  TicketAmounts,
  TicketAmounts,
]): Transaction[] {
  const legacy = sale({
    ticket_number: "20260110-ZUVO-001",
    transaction_date: "2026-01-09T18:40:00.000Z",
    member_count: 2,
    ...legacyAmounts,
    child_count: 1,
    female_count: 1,
  });
  delete legacy.payment_method;
  return [
    sale({
      ticket_number: "20260110-ZUVO-003",
      transaction_date: "2026-01-10T09:15:00.000Z",
      payment_method: "upi",
      member_count: 3,
      ...upi,
      adult_count: 2,
      child_count: 1,
      male_count: 1,
      female_count: 2,
    }),
    sale({
      ticket_number: "20260110-ZUVO-002",
      transaction_date: "2026-01-10T05:00:00.000Z",
      member_count: 1,
      ...cash,
      adult_count: 1,
      male_count: 1,
    }),
    legacy,
  ];
}
