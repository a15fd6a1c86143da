import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { restoreBackup, backupNow } from "./backups";
import { subscribeToChanges } from "./changes";
import { DAY_TOTAL_KIND, readDayTotals, calendarDays } from "./dayTotals";
import { sealedPut } from "./recordIo";
import { setRecordRows } from "./rowStore";
import { faultyRows } from "../testing/faultyRows";
import { freshStore, type FreshStore } from "../testing/freshStore";
import { emptyDayTotal, noFigures } from "../figures/dayTotal";
import {
  addTransaction,
  clearTransactions,
  clearTransactionsAndSerials,
  deleteTransaction,
  type NewTransaction,
} from "./tickets";

const originalTz = process.env.TZ;
let store: FreshStore;
beforeEach(() => {
  process.env.TZ = "Asia/Kolkata";
  store = freshStore();
});
afterEach(() => {
  process.env.TZ = originalTz;
  vi.useRealTimers();
});

const at = (text: string) => new Date(text);
const MARCH = { fromDay: "2025-03-01", toDay: "2025-03-31" };

function adults(adult: number, child: number, method: "cash" | "upi" | undefined) {
  const input: NewTransaction = {
    transaction_date: "2025-03-14T10:00:00.000Z",
    member_count: adult + child,
    member_price: 0,
    total_amount: adult * 100 + child * 50,
    currency: "INR",
    notes: null,
    adult_count: adult,
    adult_price: 100,
    child_count: child,
    child_price: 50,
  };
  if (method) input.payment_method = method;
  return input;
}

/** A ticket row as an older version stored it: no total written beside it. */
async function olderTicketRow(id: string, day: string, amount: number, method = "cash") {
  const ticket = { id, ticket_number: `${day.replaceAll("-", "")}-ZUVO-${id}`, member_count: 1 };
  return await sealedPut(
    "transaction",
    id,
    JSON.stringify({ ...ticket, total_amount: amount, payment_method: method }),
    { day },
  );
}

const figures = (patch: Partial<ReturnType<typeof noFigures>>) => ({ ...noFigures(), ...patch });

describe("the day total written with each ticket", () => {
  it("adds every ticket under its payment method, a missing method as cash, and takes a deleted one off", async () => {
    const day = at("2025-03-14T11:00:00+05:30");
    await addTransaction(adults(2, 1, "cash"), day);
    const upi = await addTransaction(adults(1, 2, "upi"), day);
    await addTransaction(adults(1, 0, undefined), day);
    await addTransaction(adults(3, 0, "cash"), at("2025-03-15T09:00:00+05:30"));

    expect(await readDayTotals(MARCH)).toEqual([
      {
        day: "2025-03-14",
        rows: 3,
        cash: figures({ tickets: 2, members: 4, amount: 350, adults: 3, children: 1 }),
        upi: figures({ tickets: 1, members: 3, amount: 200, adults: 1, children: 2 }),
      },
      {
        day: "2025-03-15",
        rows: 1,
        cash: figures({ tickets: 1, members: 3, amount: 300, adults: 3 }),
        upi: figures({}),
      },
    ]);

    await deleteTransaction(upi.id);
    const [fourteenth] = await readDayTotals({ fromDay: "2025-03-14", toDay: "2025-03-14" });
    expect(fourteenth).toMatchObject({ rows: 2, upi: figures({}) });
  });

  it("is gone with the tickets after either clear, and counting starts afresh", async () => {
    const day = at("2025-03-14T11:00:00+05:30");
    for (const clear of [clearTransactions, clearTransactionsAndSerials]) {
      await addTransaction(adults(1, 0, "cash"), day);
      await clear();
      expect(await store.rows.count(DAY_TOTAL_KIND)).toBe(0);
      expect(await readDayTotals(MARCH)).toEqual([]);
    }
    await addTransaction(adults(2, 0, "upi"), day);
    expect(await readDayTotals(MARCH)).toMatchObject([
      { rows: 1, upi: { tickets: 1, amount: 200 } },
    ]);
  });

  it("is not written when the ticket is not, and a failed delete leaves it", async () => {
    const rows = faultyRows(store.rows);
    setRecordRows(rows);
    const kept = await addTransaction(adults(1, 0, "cash"), at("2025-03-14T11:00:00+05:30"));
    rows.refuse = () => new Error("disk full");
    await expect(
      addTransaction(adults(5, 0, "cash"), at("2025-03-14T12:00:00+05:30")),
    ).rejects.toThrow("disk full");
    await expect(deleteTransaction(kept.id)).rejects.toThrow("disk full");
    rows.refuse = undefined;
    expect(await readDayTotals(MARCH)).toMatchObject([
      { rows: 1, cash: { tickets: 1, amount: 100 } },
    ]);
  });
});

describe("reading a period's totals", () => {
  it("works out the days whose tickets no total counts, stores them quietly, and reads them as stored next time", async () => {
    await addTransaction(adults(1, 0, "cash"), at("2025-03-20T11:00:00+05:30"));
    await store.rows.write([
      await olderTicketRow("001", "2025-03-02", 40),
      await olderTicketRow("002", "2025-03-02", 60, "upi"),
      await olderTicketRow("003", "2025-03-09", 25),
      // A ticket another computer sealed: counted as a row, never as a ticket.
      {
        op: "put",
        kind: "transaction",
        id: "x",
        day: "2025-03-09",
        created: "",
        body: "U2FsdGVkX1+AAAAAAAAAAA==",
      },
    ]);
    const storedTotal = await store.rows.read(DAY_TOTAL_KIND, "20250320");
    const listener = vi.fn();
    const stop = subscribeToChanges(listener);
    const progress = vi.fn();
    const totals = await readDayTotals(MARCH, progress);
    stop();

    expect(totals.map((t) => [t.day, t.rows, t.cash.amount, t.upi.amount])).toEqual([
      ["2025-03-02", 2, 40, 60],
      ["2025-03-09", 2, 25, 0],
      ["2025-03-20", 1, 100, 0],
    ]);
    expect(totals[1]!.cash.tickets).toBe(1);
    expect(progress).toHaveBeenLastCalledWith({ daysDone: 2, days: 2 });
    expect(listener).not.toHaveBeenCalled();
    expect(await store.rows.read(DAY_TOTAL_KIND, "20250320")).toBe(storedTotal);

    const bodies = await Promise.all(
      ["20250302", "20250309"].map((id) => store.rows.read(DAY_TOTAL_KIND, id)),
    );
    const again = vi.fn();
    expect(await readDayTotals(MARCH, again)).toEqual(totals);
    expect(again).not.toHaveBeenCalled();
    expect(
      await Promise.all(["20250302", "20250309"].map((id) => store.rows.read(DAY_TOTAL_KIND, id))),
    ).toEqual(bodies);
  });

  it("leaves a total that another window changed meanwhile, and stores the one worked out after it", async () => {
    await store.rows.write([await olderTicketRow("001", "2025-03-14", 40)]);
    const rows = faultyRows(store.rows);
    setRecordRows(rows);
    let issued = false;
    rows.beforeWrite = async (batch) => {
      if (issued || !batch.some((w) => w.op === "put" && w.kind === DAY_TOTAL_KIND)) return;
      issued = true;
      // The other window's ticket, with the total it wrote beside it.
      const other = {
        ...emptyDayTotal("2025-03-14"),
        rows: 1,
        upi: figures({ tickets: 1, amount: 100 }),
      };
      await store.rows.write([
        await olderTicketRow("002", "2025-03-14", 100, "upi"),
        await sealedPut(DAY_TOTAL_KIND, "20250314", JSON.stringify(other), { day: "2025-03-14" }),
      ]);
    };
    const [total] = await readDayTotals(MARCH);
    expect(total).toMatchObject({ rows: 2, cash: { amount: 40 }, upi: { amount: 100 } });
    rows.beforeWrite = undefined;
    expect(await readDayTotals(MARCH)).toEqual([total]);
  });

  it("counts only the days of the span, and none for a span without tickets", async () => {
    await addTransaction(adults(1, 0, "cash"), at("2025-02-28T23:30:00+05:30"));
    await addTransaction(adults(2, 0, "cash"), at("2025-03-01T00:10:00+05:30"));
    expect((await readDayTotals(MARCH)).map((t) => t.day)).toEqual(["2025-03-01"]);
    expect(await readDayTotals({ fromDay: "2025-04-01", toDay: "2025-04-30" })).toEqual([]);
  });
});

describe("restoring a backup document", () => {
  it("drops the totals of the tickets it replaces; the next read works out those it brings", async () => {
    vi.useFakeTimers({ toFake: ["Date"], now: at("2025-03-14T12:00:00+05:30") });
    await addTransaction(adults(2, 0, "cash"));
    const key = (await backupNow())!;
    await addTransaction(adults(4, 0, "upi"));
    expect(await restoreBackup(key)).toEqual({ ok: true });
    expect(await store.rows.count(DAY_TOTAL_KIND)).toBe(0);
    expect(await readDayTotals(MARCH)).toMatchObject([
      { rows: 1, cash: { tickets: 1, amount: 200 }, upi: { tickets: 0 } },
    ]);
  });
});

describe("calendarDays", () => {
  it.each([
    [
      { fromDay: "2024-02-27", toDay: "2024-03-01" },
      ["2024-02-27", "2024-02-28", "2024-02-29", "2024-03-01"],
    ],
    [{ fromDay: "2025-12-31", toDay: "2026-01-01" }, ["2025-12-31", "2026-01-01"]],
    [{ fromDay: "2025-03-02", toDay: "2025-03-01" }, []],
  ])("%o gives each day once", (span, days) => {
    expect(calendarDays(span)).toEqual(days);
  });
});
