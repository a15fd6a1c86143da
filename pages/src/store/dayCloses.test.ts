import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { freshStore, type FreshStore } from "../testing/freshStore";
import { SESSION_KEY } from "./credentials";
import {
  closeDay,
  dayCloseOf,
  getDayCloses,
  getDayReopens,
  lastFloatLeft,
  reopenDay,
  type NewDayClose,
} from "./dayCloses";
import { addTransaction, getTransactions, type NewTransaction } from "./tickets";

const sale: NewTransaction = {
  transaction_date: "2025-03-14T10:00:00.000Z",
  member_count: 1,
  member_price: 100,
  total_amount: 100,
  currency: "INR",
  payment_method: "cash",
  notes: null,
};

function closeWith(float_left: number): NewDayClose {
  return {
    counts: { note100: 6 },
    opening_float: 500,
    float_left,
    expected: 600,
    counted: 600,
    difference: 0,
    figures: {} as NewDayClose["figures"],
  };
}

const EVENING = new Date("2025-03-14T21:00:00+05:30");
const LATER = new Date("2025-03-14T21:30:00+05:30");
const NEXT_MORNING = new Date("2025-03-15T09:00:00+05:30");

const originalTz = process.env.TZ;
let store: FreshStore;
beforeEach(() => {
  store = freshStore();
  process.env.TZ = "Asia/Kolkata";
});
afterEach(() => {
  process.env.TZ = originalTz;
});

describe("closing a day", () => {
  it("stops the day's sales, keeps its tickets, and lets the next local day sell", async () => {
    await addTransaction(sale, EVENING);
    const close = await closeDay(closeWith(300), EVENING);
    expect(close.day).toBe("2025-03-14");

    await expect(addTransaction(sale, LATER)).rejects.toThrow(
      /The day 2025-03-14 was closed .*an admin reopens it/,
    );
    expect(await getTransactions()).toHaveLength(1);
    expect((await dayCloseOf(LATER))?.id).toBe(close.id);

    expect(await dayCloseOf(NEXT_MORNING)).toBeNull();
    const next = await addTransaction(sale, NEXT_MORNING);
    expect(next.ticket_number).toBe("20250315-ZUVO-001");
  });

  it("refuses a second close of a day still closed, recording nothing", async () => {
    await closeDay(closeWith(300), EVENING);
    await expect(closeDay(closeWith(100), LATER)).rejects.toThrow(/already closed/);
    expect(await getDayCloses()).toHaveLength(1);
  });

  it("opens the next day with the float the newest close left", async () => {
    expect(await lastFloatLeft()).toBe(0);
    await closeDay(closeWith(300), EVENING);
    await closeDay(closeWith(450), NEXT_MORNING);
    expect(await lastFloatLeft()).toBe(450);
  });
});

describe("reopening a day", () => {
  it("needs a signed-in admin", async () => {
    const close = await closeDay(closeWith(300), EVENING);
    await expect(reopenDay(close.id, LATER)).rejects.toThrow(/signed-in admin/);
    expect(await getDayReopens()).toEqual([]);
  });

  it("is a record of its own: the close stays, sales go on, and a new close holds again", async () => {
    store.session.setItem(SESSION_KEY, "1");
    const first = await closeDay(closeWith(300), EVENING);
    const reopen = await reopenDay(first.id, LATER);
    expect(reopen).toMatchObject({ day: "2025-03-14", close_id: first.id, by: "admin" });
    expect(await dayCloseOf(LATER)).toBeNull();
    await addTransaction(sale, LATER);

    await expect(reopenDay(first.id, LATER)).rejects.toThrow(/not held shut/);
    const second = await closeDay(closeWith(200), new Date("2025-03-14T22:00:00+05:30"));
    expect((await dayCloseOf(LATER))?.id).toBe(second.id);
    expect((await getDayCloses()).map((c) => c.id)).toEqual([second.id, first.id]);
  });
});
