import { describe, expect, it } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import { addCommission, addTransaction, deleteTransaction, type NewTransaction } from "../store";
import { freshStore } from "../testing/freshStore";
import { NEWEST_READ, updateDay, type DayCache } from "./dayCache";

useIndiaClock();

const now = new Date("2026-12-15T11:00:00+05:30");
const sale: NewTransaction = {
  transaction_date: now.toISOString(),
  member_count: 1,
  member_price: 100,
  total_amount: 100,
  currency: "INR",
  payment_method: "cash",
  notes: null,
};

async function sell(times: number) {
  for (let i = 0; i < times; i++) await addTransaction(sale, now);
}

/** The day as held, with a mark on each held ticket: a ticket read again has none. */
async function heldDay(tickets: number): Promise<DayCache> {
  freshStore();
  await sell(tickets);
  const day = await updateDay(null, "everything", now);
  day.transactions = day.transactions.map((t) => ({ ...t, notes: "held" as never }));
  return day;
}

const numbers = (day: DayCache) => day.transactions.map((t) => t.ticket_number.slice(-3));
const marked = (day: DayCache) => day.transactions.filter((t) => String(t.notes) === "held").length;

describe("today's records held between reads", () => {
  it("puts a new ticket on top of the held ones without reading them again", async () => {
    const held = await heldDay(3);
    await sell(1);
    const next = await updateDay(held, new Set(["transaction"]), now);
    expect(numbers(next)).toEqual(["004", "003", "002", "001"]);
    expect(marked(next)).toBe(3);
  });

  it.each([
    [
      "a held ticket was deleted while another came",
      async (held: DayCache) => {
        await deleteTransaction(held.transactions[2]!.id);
        await sell(1);
      },
      ["004", "003", "002"],
    ],
    [
      "the newest held ticket was deleted",
      async (held: DayCache) => deleteTransaction(held.transactions[0]!.id),
      ["002", "001"],
    ],
    [
      `more than ${NEWEST_READ} tickets came`,
      async () => sell(NEWEST_READ + 1),
      Array.from({ length: NEWEST_READ + 4 }, (_, i) =>
        String(NEWEST_READ + 4 - i).padStart(3, "0"),
      ),
    ],
  ])("reads the day's tickets whole when %s", async (_case, change, expected) => {
    const held = await heldDay(3);
    await change(held);
    const next = await updateDay(held, new Set(["transaction"]), now);
    expect(numbers(next)).toEqual(expected);
    expect(marked(next)).toBe(0);
  });

  it("keeps the held tickets when only a commission changed", async () => {
    const held = await heldDay(2);
    await addCommission(
      {
        person_name: "Ravi",
        phone: "9876543210",
        amount: 50,
        currency: "INR",
        date: "2026-12-15",
        notes: null,
      },
      now,
    );
    const next = await updateDay(held, new Set(["commission"]), now);
    expect(next.transactions).toBe(held.transactions);
    expect(next.commissions.map((c) => c.person_name)).toEqual(["Ravi"]);
  });

  it("reads everything on a new day", async () => {
    const held = await heldDay(2);
    const tomorrow = new Date("2026-12-16T00:05:00+05:30");
    const next = await updateDay(held, new Set(["transaction"]), tomorrow);
    expect(next.day).toBe("2026-12-16");
    expect(next.transactions).toEqual([]);
  });
});
