import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { faultyRows, refusePutsOf } from "../testing/faultyRows";
import { freshStore, type FreshStore } from "../testing/freshStore";
import { SESSION_KEY } from "./credentials";
import { DAY_TOTAL_KIND, readDayTotals } from "./dayTotals";
import { setRecordRows } from "./rowStore";
import { getReprints, getVoids, recordReprint, voidTicket } from "./ticketMistakes";
import { addTransaction, deleteTransaction, type NewTransaction } from "./tickets";
import type { PaymentMethod } from "./types";

function sale(amount: number, payment_method: PaymentMethod, members = 2): NewTransaction {
  return {
    transaction_date: "2025-03-14T10:00:00.000Z",
    member_count: members,
    member_price: amount / members,
    total_amount: amount,
    currency: "INR",
    payment_method,
    notes: null,
  };
}

const DAY1 = new Date("2025-03-14T11:00:00+05:30");
const DAY2 = new Date("2025-03-15T11:00:00+05:30");

const originalTz = process.env.TZ;
let store: FreshStore;
beforeEach(() => {
  store = freshStore();
  process.env.TZ = "Asia/Kolkata";
});
afterEach(() => {
  process.env.TZ = originalTz;
});

/** Per day: tickets and amount of cash, then of UPI. */
type Figures = Record<string, [number, number, number, number]>;

async function figuresOf(): Promise<Figures> {
  const totals = await readDayTotals({ fromDay: "2025-03-14", toDay: "2025-03-15" });
  return Object.fromEntries(
    totals.map((t) => [t.day, [t.cash.tickets, t.cash.amount, t.upi.tickets, t.upi.amount]]),
  );
}

interface Case {
  name: string;
  /** Runs on a day with a cash ticket of 300 (…-001) and a UPI ticket of 500 (…-002) on 14 March. */
  act: () => Promise<unknown>;
  figures: Figures;
  voids: number;
  reprints: number;
}

const FIRST = "20250314-ZUVO-001";
const SECOND = "20250314-ZUVO-002";

describe("the day's figures with voids", () => {
  const cases: Case[] = [
    {
      name: "a voided cash ticket leaves only the UPI one",
      act: () => voidTicket({ ticketNumber: FIRST, reason: "Wrong count", by: "operator" }, DAY1),
      figures: { "2025-03-14": [0, 0, 1, 500] },
      voids: 1,
      reprints: 0,
    },
    {
      name: "a voided UPI ticket leaves only the cash one",
      act: () =>
        voidTicket(
          { ticketNumber: SECOND, reason: "Other", reasonText: "paid twice", by: "operator" },
          DAY1,
        ),
      figures: { "2025-03-14": [1, 300, 0, 0] },
      voids: 1,
      reprints: 0,
    },
    {
      name: "a void made by the admin the next day comes off the ticket's own day",
      act: async () => {
        await addTransaction(sale(100, "cash"), DAY2);
        store.session.setItem(SESSION_KEY, "1");
        return voidTicket({ ticketNumber: FIRST, reason: "Party left", by: "admin" }, DAY2);
      },
      figures: { "2025-03-14": [0, 0, 1, 500], "2025-03-15": [1, 100, 0, 0] },
      voids: 1,
      reprints: 0,
    },
    {
      name: "a reprinted ticket that is then voided counts neither as sold nor twice",
      act: async () => {
        await recordReprint(SECOND, "Counter", DAY1);
        await voidTicket({ ticketNumber: SECOND, reason: "Printer problem", by: "operator" }, DAY1);
        // Once voided, it is not printed again.
        await expect(recordReprint(SECOND, "Counter", DAY1)).rejects.toThrow(
          /20250314-ZUVO-002 is voided \(Printer problem\)/,
        );
      },
      figures: { "2025-03-14": [1, 300, 0, 0] },
      voids: 1,
      reprints: 1,
    },
  ];

  it.each(cases)("$name", async ({ act, figures, voids, reprints }) => {
    await addTransaction(sale(300, "cash"), DAY1);
    await addTransaction(sale(500, "upi"), DAY1);
    await act();
    // The totals kept beside the tickets, and those worked out again from the rows, agree.
    expect(await figuresOf()).toEqual(figures);
    await store.rows.write([{ op: "clear", kind: DAY_TOTAL_KIND }]);
    expect(await figuresOf()).toEqual(figures);
    expect(await getVoids()).toHaveLength(voids);
    expect(await getReprints()).toHaveLength(reprints);
  });
});

describe("refused voids and reprints write nothing", () => {
  const cases: { name: string; act: () => Promise<unknown>; message: RegExp }[] = [
    {
      name: "a number that was never issued",
      act: () =>
        voidTicket({ ticketNumber: "20250314-ZUVO-009", reason: "Party left", by: "operator" }),
      message: /There is no ticket 20250314-ZUVO-009/,
    },
    {
      name: "a reprint of a number that was never issued",
      act: () => recordReprint("20250314-ZUVO-009", "Counter", DAY1),
      message: /There is no ticket 20250314-ZUVO-009/,
    },
    {
      name: "a text that is no ticket number",
      act: () => recordReprint("last one", "Counter", DAY1),
      message: /"last one" is not a ticket number/,
    },
    {
      name: "an earlier day's ticket at the counter",
      act: () => voidTicket({ ticketNumber: FIRST, reason: "Party left", by: "operator" }, DAY2),
      message: /Ticket 20250314-ZUVO-001 is of 2025-03-14: only a signed-in admin/,
    },
    {
      name: "an earlier day's ticket by an admin who is not signed in",
      act: () => voidTicket({ ticketNumber: FIRST, reason: "Party left", by: "admin" }, DAY2),
      message: /only a signed-in admin/,
    },
    {
      name: "Other without words",
      act: () =>
        voidTicket({ ticketNumber: FIRST, reason: "Other", reasonText: "  ", by: "operator" }),
      message: /Say in a few words why/,
    },
  ];

  it.each(cases)("$name", async ({ act, message }) => {
    await addTransaction(sale(300, "cash"), DAY1);
    const before = await figuresOf();
    await expect(act()).rejects.toThrow(message);
    expect(await figuresOf()).toEqual(before);
    expect(await getVoids()).toEqual([]);
    expect(await getReprints()).toEqual([]);
  });

  it("a second void of one ticket names the first reason and changes nothing", async () => {
    await addTransaction(sale(300, "cash"), DAY1);
    await addTransaction(sale(500, "upi"), DAY1);
    await voidTicket({ ticketNumber: FIRST, reason: "Wrong count", by: "operator" }, DAY1);
    await expect(
      voidTicket({ ticketNumber: FIRST, reason: "Party left", by: "operator" }, DAY1),
    ).rejects.toThrow("Ticket 20250314-ZUVO-001 is already voided (Wrong count)");
    expect(await figuresOf()).toEqual({ "2025-03-14": [0, 0, 1, 500] });
    expect((await getVoids()).map((v) => v.reason)).toEqual(["Wrong count"]);
  });

  it("a void the database refuses leaves the ticket counted and can be made again", async () => {
    await addTransaction(sale(300, "cash"), DAY1);
    const rows = faultyRows(store.rows);
    setRecordRows(rows);
    rows.refuse = refusePutsOf("ticket_void", () => new Error("disk full"));
    await expect(
      voidTicket({ ticketNumber: FIRST, reason: "Wrong count", by: "operator" }, DAY1),
    ).rejects.toThrow("disk full");
    expect(await figuresOf()).toEqual({ "2025-03-14": [1, 300, 0, 0] });
    rows.refuse = undefined;
    await voidTicket({ ticketNumber: FIRST, reason: "Wrong count", by: "operator" }, DAY1);
    expect(await figuresOf()).toEqual({ "2025-03-14": [0, 0, 0, 0] });
  });

  it("deleting a voided ticket takes its void with it and its day's figures stay right", async () => {
    const cash = await addTransaction(sale(300, "cash"), DAY1);
    await addTransaction(sale(500, "upi"), DAY1);
    await voidTicket({ ticketNumber: FIRST, reason: "Wrong count", by: "operator" }, DAY1);
    await deleteTransaction(cash.id);
    expect(await getVoids()).toEqual([]);
    expect(await figuresOf()).toEqual({ "2025-03-14": [0, 0, 1, 500] });
  });
});
