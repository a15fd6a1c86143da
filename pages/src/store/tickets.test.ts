import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { subscribeToChanges } from "./changes";
import { openBody } from "./values";
import { READ_PAGE_ROWS, sealedPut } from "./recordIo";
import { setRecordRows } from "./rowStore";
import { RowConflict } from "./rows";
import { faultyRows, refusePutsOf, refuseTimes, type FaultyRows } from "../testing/faultyRows";
import { freshStore, type FreshStore } from "../testing/freshStore";
import {
  addTransaction,
  clearTransactions,
  clearTransactionsAndSerials,
  deleteTransaction,
  getTransactions,
  SERIAL_ATTEMPTS,
  type NewTransaction,
} from "./tickets";

const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

function ticket(extra: Partial<NewTransaction> = {}): NewTransaction {
  return {
    transaction_date: "2025-03-14T10:00:00.000Z",
    member_count: 3,
    member_price: 100,
    total_amount: 300,
    currency: "INR",
    payment_method: "cash",
    notes: null,
    ...extra,
  };
}

const originalTz = process.env.TZ;
let store: FreshStore;
beforeEach(() => {
  store = freshStore();
  process.env.TZ = "Asia/Kolkata";
});
afterEach(() => {
  vi.useRealTimers();
  process.env.TZ = originalTz;
});

async function serialOf(id: string): Promise<string | null> {
  const body = await store.rows.read("serial", id);
  return body === null ? null : openBody("serial", id, body);
}

const at = (text: string) => new Date(text);

describe("addTransaction", () => {
  it("stores the ticket newest first: its number first, then the fields, id, total_persons, created_at", async () => {
    const now = at("2025-03-14T10:00:05.123+05:30");
    const first = await addTransaction(ticket(), now);
    const second = await addTransaction(
      ticket({ member_count: 5, member_price: 0, adult_count: 3, adult_price: 100 }),
      now,
    );
    expect([first.ticket_number, second.ticket_number]).toEqual([
      "20250314-ZUVO-001",
      "20250314-ZUVO-002",
    ]);
    expect(second.id).toMatch(UUID_V4);
    expect(second.id).not.toBe(first.id);
    expect(Object.keys(second)[0]).toBe("ticket_number");
    expect(Object.keys(second).slice(-3)).toEqual(["id", "total_persons", "created_at"]);
    expect(second).toMatchObject({
      total_persons: 5,
      adult_count: 3,
      created_at: now.toISOString(),
    });
    expect(await getTransactions()).toEqual([second, first]);
    expect(await serialOf("20250314")).toBe("2");
  });

  it.each([
    ["the 999th", "998", "20250314-ZUVO-999"],
    ["the 1000th", "999", "20250314-ZUVO-1000"],
    ["the 10000th", "9999", "20250314-ZUVO-10000"],
    ["one after an unreadable counter", "not a number", "20250314-ZUVO-001"],
  ])("numbers %s ticket of a day", async (_name, counter, expected) => {
    await store.rows.write([await sealedPut("serial", "20250314", counter)]);
    const stored = await addTransaction(ticket(), at("2025-03-14T12:00:00+05:30"));
    expect(stored.ticket_number).toBe(expected);
    expect(await serialOf("20250314")).toBe(expected.split("-ZUVO-")[1]!.replace(/^0+/, ""));
  });

  it("starts again at 001 after local midnight, while the UTC date has not changed", async () => {
    const late = await addTransaction(ticket(), at("2025-03-14T23:59:59+05:30"));
    const early = await addTransaction(ticket(), at("2025-03-15T00:00:01+05:30")); // 14 March in UTC
    expect([late.ticket_number, early.ticket_number]).toEqual([
      "20250314-ZUVO-001",
      "20250315-ZUVO-001",
    ]);
    expect(await getTransactions({ fromDay: "2025-03-15" })).toEqual([early]);
    expect(await getTransactions({ toDay: "2025-03-14" })).toEqual([late]);
  });

  it("ignores a ticket number handed in and draws its own", async () => {
    const input = { ...ticket(), ticket_number: "19990101-ZUVO-777" } as NewTransaction;
    const stored = await addTransaction(input, at("2025-03-14T12:00:00+05:30"));
    expect(stored.ticket_number).toBe("20250314-ZUVO-001");
  });
});

describe("a failing write", () => {
  let rows: FaultyRows;
  beforeEach(() => {
    rows = faultyRows(store.rows);
    setRecordRows(rows);
  });

  it("leaves neither the number nor the ticket, and announces nothing", async () => {
    rows.refuse = refusePutsOf("transaction", () => new Error("disk I/O error: /data/records.db"));
    const listener = vi.fn();
    const stop = subscribeToChanges(listener);
    await expect(addTransaction(ticket(), at("2025-03-14T12:00:00+05:30"))).rejects.toThrow(
      "disk I/O error: /data/records.db",
    );
    stop();
    expect(listener).not.toHaveBeenCalled();
    expect(await getTransactions()).toEqual([]);
    expect(await serialOf("20250314")).toBeNull();
    rows.refuse = undefined;
    const next = await addTransaction(ticket(), at("2025-03-14T12:00:01+05:30"));
    expect(next.ticket_number).toBe("20250314-ZUVO-001");
  });

  it("does not stop the writes queued after it", async () => {
    rows.refuse = refuseTimes(1, () => new Error("full"));
    const now = at("2025-03-14T12:00:00+05:30");
    const [failed, stored] = await Promise.allSettled([
      addTransaction(ticket(), now),
      addTransaction(ticket(), now),
    ]);
    expect(failed.status).toBe("rejected");
    expect(stored).toMatchObject({ value: { ticket_number: "20250314-ZUVO-001" } });
  });
});

describe("numbers taken by another window at the same moment", () => {
  it("are skipped: the write is tried again on the newer counter", async () => {
    const rows = faultyRows(store.rows);
    setRecordRows(rows);
    let others = 2;
    rows.beforeWrite = async () => {
      if (others-- > 0) {
        const body = await store.rows.read("serial", "20250314");
        const count = body === null ? 0 : Number(await openBody("serial", "20250314", body));
        await store.rows.write([await sealedPut("serial", "20250314", String(count + 1))]);
      }
    };
    const stored = await addTransaction(ticket(), at("2025-03-14T12:00:00+05:30"));
    expect(stored.ticket_number).toBe("20250314-ZUVO-003");
    expect(await getTransactions()).toEqual([stored]);
  });

  it("give up after a few tries with a text that says what to do", async () => {
    const rows = faultyRows(store.rows);
    setRecordRows(rows);
    rows.refuse = refuseTimes(SERIAL_ATTEMPTS, () => new RowConflict("conflict: batch[0]"));
    await expect(addTransaction(ticket(), at("2025-03-14T12:00:00+05:30"))).rejects.toThrow(
      /another window.*Press Print again/,
    );
    expect(await getTransactions()).toEqual([]);
  });
});

describe("two tickets issued at once", () => {
  it("take consecutive numbers, never the same one", async () => {
    const now = at("2025-03-14T12:00:00+05:30");
    const issued = await Promise.all(
      Array.from({ length: 5 }, () => addTransaction(ticket(), now)),
    );
    expect(issued.map((t) => t.ticket_number).sort()).toEqual(
      [1, 2, 3, 4, 5].map((n) => `20250314-ZUVO-00${n}`),
    );
  });
});

describe("deleting and clearing", () => {
  it.each([
    ["an id that is stored", true],
    ["an id that is not", false],
  ])("deleting %s announces the change", async (_name, present) => {
    const kept = await addTransaction(ticket());
    const gone = await addTransaction(ticket());
    const listener = vi.fn();
    const stop = subscribeToChanges(listener);
    await deleteTransaction(present ? gone.id : "not-an-id");
    stop();
    expect(listener).toHaveBeenCalledOnce();
    expect(await getTransactions()).toEqual(present ? [kept] : [gone, kept]);
  });

  it("clearTransactions keeps the daily counters; clearTransactionsAndSerials removes them", async () => {
    const day = at("2025-03-14T10:00:00+05:30");
    await addTransaction(ticket(), day);
    await clearTransactions();
    expect(await getTransactions()).toEqual([]);
    expect((await addTransaction(ticket(), day)).ticket_number).toBe("20250314-ZUVO-002");
    await store.rows.write([await sealedPut("commission", "c1", "{}")]);
    await clearTransactionsAndSerials();
    expect(await getTransactions()).toEqual([]);
    expect(await store.rows.count("commission")).toBe(1);
    expect((await addTransaction(ticket(), day)).ticket_number).toBe("20250314-ZUVO-001");
  });
});

describe("reading", () => {
  it("passes over rows that do not open here or are not records, and reads past a page", async () => {
    const now = at("2025-03-14T10:00:00+05:30");
    await store.rows.write(
      await Promise.all(
        Array.from({ length: READ_PAGE_ROWS + 3 }, (_, i) =>
          sealedPut("transaction", `t${i}`, JSON.stringify({ id: `t${i}` }), { day: "2025-03-14" }),
        ),
      ),
    );
    await store.rows.write([
      {
        op: "put",
        kind: "transaction",
        id: "foreign",
        day: "2025-03-14",
        created: "",
        body: "U2FsdGVkX1/7xfzAUDa3wiQIo9MDo4r+cR2T9Ih2Em8=",
      },
      await sealedPut("transaction", "list", "[1,2]", { day: "2025-03-14" }),
    ]);
    await addTransaction(ticket(), now);
    const read = await getTransactions();
    expect(read).toHaveLength(READ_PAGE_ROWS + 4);
    expect(read.at(-1)).toEqual({ id: "t0" });
  });
});
