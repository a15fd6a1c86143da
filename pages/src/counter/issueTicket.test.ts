import { describe, expect, it } from "vitest";
import { defaultSettings } from "../store";
import type { Settings, Transaction, TransactionInput } from "../store/types";
import { issueTicket, ticketDateTime, type TicketLedger } from "./issueTicket";
import { emptyParty, type PartyCounts } from "./party";

function fakeLedger(
  failure?: Error,
): TicketLedger & { drawn: string[]; added: TransactionInput[] } {
  const drawn: string[] = [];
  const added: TransactionInput[] = [];
  return {
    drawn,
    added,
    nextTicketNumber() {
      const number = `20250314-ZUVO-${String(drawn.length + 1).padStart(3, "0")}`;
      drawn.push(number);
      return number;
    },
    addTransaction(input) {
      if (failure) throw failure;
      added.push(input);
      return {
        ...input,
        id: "x",
        total_persons: input.member_count,
        created_at: "",
      } as Transaction;
    },
  };
}

const now = new Date(2025, 2, 14, 9, 5, 7, 42);

function issue(settings: Partial<Settings>, counts: Partial<PartyCounts>, ledger = fakeLedger()) {
  const outcome = issueTicket(
    ledger,
    { ...defaultSettings, ...settings },
    { ...emptyParty, ...counts },
    "upi",
    now,
  );
  return { outcome, ledger };
}

describe("issueTicket records the fields of the mode", () => {
  it.each([
    {
      mode: "members",
      counts: { member: 1, adult: 4 },
      record: { member_count: 1, member_price: 100, total_amount: 100 },
    },
    {
      mode: "adult_child",
      counts: { adult: 2 },
      record: {
        member_count: 2,
        member_price: 0,
        total_amount: 200,
        adult_count: 2,
        adult_price: 100,
        child_count: 0,
        child_price: 50,
      },
    },
    {
      mode: "male_female_child",
      counts: { male: 1, female: 2, child: 1 },
      record: {
        member_count: 4,
        member_price: 0,
        total_amount: 350,
        male_count: 1,
        male_price: 100,
        female_count: 2,
        female_price: 100,
        child_count: 1,
        child_price: 50,
      },
    },
  ] as const)("$mode", ({ mode, counts, record }) => {
    const { outcome, ledger } = issue({ member_mode: mode }, counts);
    expect(outcome.ok).toBe(true);
    expect(ledger.added).toEqual([
      {
        ticket_number: "20250314-ZUVO-001",
        transaction_date: now.toISOString(),
        currency: "INR",
        payment_method: "upi",
        notes: null,
        ...record,
      },
    ]);
    expect(Object.keys(ledger.added[0] ?? {}).slice(0, 8)).toEqual([
      "ticket_number",
      "transaction_date",
      "member_count",
      "member_price",
      "total_amount",
      "currency",
      "payment_method",
      "notes",
    ]);
    if (outcome.ok) expect(outcome.document).toContain("20250314-ZUVO-001");
  });
});

describe("issueTicket when the ticket cannot be recorded", () => {
  it("reports why, keeps the drawn number used and builds nothing to print", () => {
    const quota = new DOMException("The quota has been exceeded.", "QuotaExceededError");
    const { outcome, ledger } = issue({}, { member: 2 }, fakeLedger(quota));
    expect(outcome).toEqual({
      ok: false,
      number: "20250314-ZUVO-001",
      reason: "The quota has been exceeded.",
    });
    expect(ledger.drawn).toEqual(["20250314-ZUVO-001"]);
  });

  it("reports a failure to draw the number without a number", () => {
    const ledger = fakeLedger();
    ledger.nextTicketNumber = () => {
      throw new Error("storage is full");
    };
    const { outcome } = issue({}, { member: 1 }, ledger);
    expect(outcome).toEqual({ ok: false, number: null, reason: "storage is full" });
    expect(ledger.added).toEqual([]);
  });
});

describe("ticketDateTime", () => {
  it.each([
    [new Date(2025, 2, 4, 9, 5, 7), "04/03/2025", "09:05:07"],
    [new Date(2024, 11, 31, 23, 59, 59), "31/12/2024", "23:59:59"],
    [new Date(2025, 0, 1, 0, 0, 0), "01/01/2025", "00:00:00"],
  ])("%s", (date, day, time) => {
    expect(ticketDateTime(date)).toEqual({ date: day, time });
  });
});
