import { beforeEach, describe, expect, it, vi } from "vitest";
import { faultyRows, refuseTimes } from "../testing/faultyRows";
import { freshStore, type FreshStore } from "../testing/freshStore";
import { sealWithPassphrase } from "./envelope";
import {
  OLDER_ROWS_DONE_ID,
  REWRITE_BATCH_ROWS,
  rewriteOlderRows,
  watchOlderRows,
} from "./olderRows";
import type { RewriteProgress } from "./olderRows";
import { adoptDeviceId, devicePassphrase } from "./passphrase";
import { setRecordRows } from "./rowStore";
import type { RecordKind, RowWrite } from "./rows";
import { fallbackPassphrase } from "./secrets";
import { isSealedRecord } from "./sealedRecord";
import { addTransaction, getTransactions } from "./tickets";
import { openBody, sealBody } from "./values";

const DEVICE = "5e1d2c3b-4a59-4687-9a0b-1c2d3e4f5a6b";

let store: FreshStore;
beforeEach(() => {
  store = freshStore();
  adoptDeviceId(DEVICE);
});

function olderPut(kind: RecordKind, id: string, text: string, day = "", pass = DEVICE): RowWrite {
  const passphrase = pass === "" ? fallbackPassphrase : devicePassphrase(pass);
  const body = sealWithPassphrase("ZQ1:" + text, passphrase);
  return { op: "put", kind, id, day, created: `${day}T10:00:00.000Z`, body };
}

/** Older tickets over more than two batches, a setting, an entry and a foreign row. */
async function olderStore(): Promise<number> {
  const tickets = REWRITE_BATCH_ROWS * 2 + 7;
  const writes: RowWrite[] = [];
  for (let i = 0; i < tickets; i++) {
    const ticket = { id: `t${i}`, ticket_number: `20250314-ZUVO-${i + 1}`, total_amount: 50 };
    writes.push(olderPut("transaction", `t${i}`, JSON.stringify(ticket), "2025-03-14"));
  }
  writes.push(olderPut("settings", "local", '{"currency":"INR"}', "", ""));
  writes.push(olderPut("expense", "e1", '{"id":"e1","amount":40}', "2025-03-13"));
  writes.push(olderPut("commission", "c9", '{"id":"c9"}', "2025-03-13", "another device"));
  await store.rows.write(writes);
  return tickets;
}

async function everyBody(kind: RecordKind): Promise<{ id: string; day: string; body: string }[]> {
  return (await store.rows.query({ kind, limit: 10_000 })).rows;
}

describe("older rows sealed again under the data key", () => {
  it("seal every row that opens, in batches, keeping its day and moment, and say how far", async () => {
    const tickets = await olderStore();
    const before = await getTransactions();
    const seen: RewriteProgress[] = [];
    const stop = watchOlderRows((progress) => seen.push(progress));
    const progress = await rewriteOlderRows();
    stop();

    expect(progress).toMatchObject({ rewritten: tickets + 2, unreadable: 1, finished: true });
    expect(progress.done).toBe(progress.total);
    expect(seen.filter((p) => !p.finished).length).toBeGreaterThan(2);
    expect(seen.map((p) => p.done)).toEqual([...seen.map((p) => p.done)].sort((a, b) => a - b));
    for (const row of await everyBody("transaction")) {
      expect(isSealedRecord(row.body)).toBe(true);
      expect(row.day).toBe("2025-03-14");
    }
    expect(await getTransactions()).toEqual(before);
    expect(await openBody("settings", "local", (await store.rows.read("settings", "local"))!)).toBe(
      '{"currency":"INR"}',
    );
    // A row that opens under no passphrase here is left exactly as it was.
    expect(isSealedRecord((await store.rows.read("commission", "c9"))!)).toBe(false);
  }, 30_000);

  it("never overwrite a row changed meanwhile with its older text", async () => {
    await olderStore();
    const rows = faultyRows(store.rows);
    setRecordRows(rows);
    let changed = false;
    rows.beforeWrite = async (batch) => {
      if (changed || !batch.some((w) => w.op === "put" && w.id === "t3")) return;
      changed = true;
      const newer = '{"id":"t3","ticket_number":"20250314-ZUVO-4","total_amount":75}';
      const body = await sealBody("transaction", "t3", newer);
      await store.rows.write([
        { op: "put", kind: "transaction", id: "t3", day: "2025-03-14", created: "", body },
      ]);
    };
    await rewriteOlderRows();
    const t3 = await openBody("transaction", "t3", (await store.rows.read("transaction", "t3"))!);
    expect(t3).toContain('"total_amount":75');
    expect((await everyBody("transaction")).every((row) => isSealedRecord(row.body))).toBe(true);
  }, 30_000);

  it("lose nothing when stopped in the middle, and finish at the next start", async () => {
    const tickets = await olderStore();
    const rows = faultyRows(store.rows);
    setRecordRows(rows);
    let ticketBatches = 0;
    rows.refuse = (batch) =>
      batch.some((w) => w.op === "put" && w.kind === "transaction") && ++ticketBatches === 2
        ? new Error("the program was stopped")
        : undefined;
    await expect(rewriteOlderRows()).rejects.toThrow("stopped");
    const halfway = await everyBody("transaction");
    expect(halfway.some((row) => isSealedRecord(row.body))).toBe(true);
    expect(halfway.some((row) => !isSealedRecord(row.body))).toBe(true);
    expect(await getTransactions()).toHaveLength(tickets);

    rows.refuse = refuseTimes(0, () => undefined);
    expect(await rewriteOlderRows()).toMatchObject({ finished: true, unreadable: 1 });
    expect((await everyBody("transaction")).every((row) => isSealedRecord(row.body))).toBe(true);
    expect(await getTransactions()).toHaveLength(tickets);
  }, 30_000);

  it("read nothing at later starts once every row was looked at", async () => {
    await olderStore();
    await rewriteOlderRows();
    expect(await store.rows.read("meta", OLDER_ROWS_DONE_ID)).not.toBeNull();
    const rows = faultyRows(store.rows);
    let queried = 0;
    rows.query = (query) => {
      queried += 1;
      return store.rows.query(query);
    };
    setRecordRows(rows);
    expect(await rewriteOlderRows()).toMatchObject({ total: 0, finished: true });
    expect(queried).toBe(0);
  });

  it("let a sale go first: a ticket sold while a restored year is paged through waits for no more of its pages", async () => {
    // A restore brought back a copy already under the key: nothing to write, every row to look at.
    const writes: RowWrite[] = [];
    for (let i = 0; i < REWRITE_BATCH_ROWS * 6; i++) {
      const text = JSON.stringify({ id: `t${i}`, total_amount: 50 });
      const body = await sealBody("transaction", `t${i}`, text);
      writes.push({
        op: "put",
        kind: "transaction",
        id: `t${i}`,
        day: "2025-03-14",
        created: "",
        body,
      });
    }
    await store.rows.write(writes);
    const rows = faultyRows(store.rows);
    // Each of the rewrite's pages (they read every day, the sale's own reads name one) takes a
    // moment, and the sale's write a longer one, as the disk's flush does.
    const pages: string[] = [];
    rows.query = async (query) => {
      if (!query.fromDay) {
        pages.push(query.kind);
        await new Promise((resolve) => setTimeout(resolve, 2));
      }
      return store.rows.query(query);
    };
    rows.beforeWrite = () => new Promise((resolve) => setTimeout(resolve, 300));
    setRecordRows(rows);
    const rewrite = rewriteOlderRows();
    await vi.waitFor(() => expect(pages).toContain("transaction"));

    const pagesBefore = pages.length;
    const sold = await addTransaction({
      transaction_date: "2025-03-15T10:00:00.000Z",
      member_count: 1,
      member_price: 100,
      total_amount: 100,
      currency: "INR",
      payment_method: "cash",
      notes: null,
    });
    const pagesDuringSale = pages.length - pagesBefore;
    const progress = await rewrite;

    expect(pagesDuringSale).toBeLessThanOrEqual(1);
    // The rewrite still looked at every row, and the sale is stored under the key.
    expect(progress).toMatchObject({ finished: true, rewritten: 0 });
    expect(progress.done).toBeGreaterThanOrEqual(REWRITE_BATCH_ROWS * 6);
    expect((await getTransactions()).map((t) => t.id)).toContain(sold.id);
  }, 30_000);
});
