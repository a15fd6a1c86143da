import { describe, expect, it } from "vitest";
import { defaultSettings, type NewTransaction } from "../store";
import type { Settings } from "../store/types";
import { issueTicket, type TicketLedger } from "./issueTicket";
import { emptyParty, type PartyCounts } from "../printing/party";

/** A ledger that numbers tickets as the store does, or fails as a failed write does. */
function fakeLedger(failure?: unknown): TicketLedger & { added: NewTransaction[] } {
  const added: NewTransaction[] = [];
  return {
    added,
    async addTransaction(input) {
      // eslint-disable-next-line @typescript-eslint/only-throw-error -- the failure as the case gives it: an Error, or the host's text
      if (failure !== undefined) throw failure;
      added.push(input);
      const ticket_number = `20250314-ZUVO-${String(added.length).padStart(3, "0")}`;
      return {
        ticket_number,
        ...input,
        id: "x",
        total_persons: input.member_count,
        created_at: "",
      };
    },
  };
}

const now = new Date(2025, 2, 14, 9, 5, 7, 42);

async function issue(
  settings: Partial<Settings>,
  counts: Partial<PartyCounts>,
  ledger = fakeLedger(),
) {
  const outcome = await issueTicket(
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
  ] as const)("$mode", async ({ mode, counts, record }) => {
    const { outcome, ledger } = await issue({ member_mode: mode }, counts);
    expect(outcome.ok).toBe(true);
    expect(ledger.added).toEqual([
      {
        transaction_date: now.toISOString(),
        currency: "INR",
        payment_method: "upi",
        notes: null,
        ...record,
      },
    ]);
    expect(Object.keys(ledger.added[0] ?? {}).slice(0, 7)).toEqual([
      "transaction_date",
      "member_count",
      "member_price",
      "total_amount",
      "currency",
      "payment_method",
      "notes",
    ]);
    expect(outcome).toMatchObject({ ok: true, number: "20250314-ZUVO-001" });
    if (outcome.ok) expect(outcome.document).toContain("20250314-ZUVO-001");
  });

  it("prints the number the store gave the ticket", async () => {
    const ledger = fakeLedger();
    await issue({}, { member: 1 }, ledger);
    const { outcome } = await issue({}, { member: 1 }, ledger);
    expect(outcome).toMatchObject({ ok: true, number: "20250314-ZUVO-002" });
    if (outcome.ok) {
      expect(outcome.document).toContain("20250314-ZUVO-002");
      expect(outcome.document).not.toContain("20250314-ZUVO-001");
    }
  });
});

describe("issueTicket when the ticket cannot be recorded", () => {
  it.each([
    ["an error", new Error("disk I/O error: /data/records.db"), "disk I/O error: /data/records.db"],
    ["the host's error text", "database is locked", "database is locked"],
  ])("reports why for %s and builds nothing to print", async (_name, failure, reason) => {
    const { outcome } = await issue({}, { member: 2 }, fakeLedger(failure));
    expect(outcome).toEqual({ ok: false, reason });
  });
});
