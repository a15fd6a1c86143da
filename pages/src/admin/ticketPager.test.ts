import { describe, expect, it } from "vitest";
import type { Transaction } from "../store/types";
import { TicketPager, type PageReader } from "./ticketPager";

const days = { fromDay: "2026-01-01", toDay: "2026-12-31" };
const ticket = (n: number) => ({ id: `t${n}` }) as Transaction;

/** A store of `count` tickets, read `limit` at a time; the cursor is the next index. */
function reader(count: number) {
  const asked: string[] = [];
  const read: PageReader = async (_range, cursor, limit) => {
    asked.push(cursor);
    const from = cursor === "" ? 0 : Number(cursor);
    const to = Math.min(count, from + limit);
    return {
      transactions: Array.from({ length: to - from }, (_, i) => ticket(from + i)),
      next: to < count ? String(to) : null,
    };
  };
  return { read, asked };
}

describe("the ticket pager", () => {
  it("reads only the pages up to the wanted line, in order", async () => {
    const { read, asked } = reader(2500);
    const pager = new TicketPager(days, read, 1000);
    let pages = 0;
    await pager.readUpTo(1200, () => pages++);
    expect(asked).toEqual(["", "1000"]);
    expect(pager.tickets.map((t) => t.id).slice(998, 1001)).toEqual(["t998", "t999", "t1000"]);
    expect([pages, pager.complete]).toEqual([2, false]);
    await pager.readUpTo(100_000, () => pages++);
    expect([pager.tickets.length, pager.complete, asked.length]).toEqual([2500, true, 3]);
  });

  it("reads each page once when asked twice at the same time", async () => {
    const { read, asked } = reader(1500);
    const pager = new TicketPager(days, read, 1000);
    await Promise.all([pager.readUpTo(900, () => {}), pager.readUpTo(1400, () => {})]);
    expect(asked).toEqual(["", "1000"]);
    expect(pager.tickets).toHaveLength(1500);
  });

  it("reads on until enough of one counter's tickets are kept", async () => {
    const { read, asked } = reader(2500);
    // Every fourth ticket is the counter's: a page of 1000 keeps 250.
    const pager = new TicketPager(days, read, 1000, (t) => Number(t.id.slice(1)) % 4 === 0);
    await pager.readUpTo(300, () => {});
    expect(asked).toEqual(["", "1000"]);
    expect(pager.tickets.slice(0, 3).map((t) => t.id)).toEqual(["t0", "t4", "t8"]);
    await pager.readUpTo(100_000, () => {});
    expect([pager.tickets.length, pager.complete]).toEqual([625, true]);
  });

  it("keeps nothing read after it is stopped", async () => {
    const { read } = reader(3000);
    const pager = new TicketPager(days, read, 1000);
    const reading = pager.readUpTo(3000, () => pager.stop());
    await reading;
    expect(pager.tickets).toHaveLength(1000);
  });
});
