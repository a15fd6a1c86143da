// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import type { VenueStatus } from "../platform";
import { installFakeHost, type FakeHost } from "../testing/fakeHost";
import { freshStore, type FreshStore } from "../testing/freshStore";
import { adoptVenueStatus, counterCode } from "./counterCode";
import { sealedPut } from "./recordIo";
import { getReprints, getVoids, recordReprint, voidTicket } from "./ticketMistakes";
import {
  addTransaction,
  clearTransactions,
  clearTransactionsAndSerials,
  deleteTransaction,
  expectedTicketNumber,
  getTransactions,
  type NewTransaction,
} from "./tickets";

const sale: NewTransaction = {
  transaction_date: "2026-12-15T10:00:00.000Z",
  member_count: 2,
  member_price: 100,
  total_amount: 200,
  currency: "INR",
  payment_method: "cash",
  notes: null,
};

const NOW = new Date("2026-12-15T11:00:00+05:30");
const originalTz = process.env.TZ;
let store: FreshStore;
let host: FakeHost;
beforeEach(() => {
  process.env.TZ = "Asia/Kolkata";
  store = freshStore();
  host = installFakeHost();
});
afterEach(() => {
  host.uninstall();
  process.env.TZ = originalTz;
});

const inVenue = (counter: string, state: "offline" | "connected" = "offline"): VenueStatus => ({
  state,
  server: "duzov@venue.lan:5432/venue",
  counter,
  offlineSince: 1,
  waiting: 0,
  waitingTickets: 0,
  problem: null,
});

describe("the counter's code in its ticket numbers", () => {
  it.each<[name: string, status: VenueStatus, first: string, second: string]>([
    ["alone", { state: "alone" }, "20261215-ZUVO-001", "20261215-ZUVO-002"],
    ["in a venue", inVenue("G2"), "20261215-ZUVO-G2-001", "20261215-ZUVO-G2-002"],
  ])(
    "%s: numbers its tickets, and voids and reprints them by their numbers",
    async (_name, status, first, second) => {
      host.venue.status = status;
      expect(await expectedTicketNumber(NOW)).toBe(first);
      expect((await addTransaction(sale, NOW)).ticket_number).toBe(first);
      expect((await addTransaction(sale, NOW)).ticket_number).toBe(second);

      await voidTicket({ ticketNumber: first, reason: "Wrong count", by: "operator" }, NOW);
      const { ticket } = await recordReprint(second, "Counter", NOW);
      expect(ticket.ticket_number).toBe(second);

      expect((await getReprints()).map((r) => r.ticket_number)).toEqual([second]);
      expect((await getVoids()).map((v) => v.ticket_number)).toEqual([first]);
      expect((await getTransactions()).map((t) => t.ticket_number)).toEqual([second, first]);
    },
  );

  it("asks the host once, and takes the code Join or Leave answers", async () => {
    host.venue.status = inVenue("G2");
    await addTransaction(sale, NOW);
    await addTransaction(sale, NOW);
    expect(host.callsOf("venue_status")).toHaveLength(1);
    adoptVenueStatus({ state: "alone" });
    expect((await addTransaction(sale, NOW)).ticket_number).toBe("20261215-ZUVO-003");
    adoptVenueStatus(inVenue("EAST", "connected"));
    expect((await addTransaction(sale, NOW)).ticket_number).toBe("20261215-ZUVO-EAST-004");
    expect(host.callsOf("venue_status")).toHaveLength(1);
  });

  it("sells nothing and uses up no number while the host cannot say, then asks again", async () => {
    host.failing.set("venue_status", "the venue's settings file is unreadable");
    await expect(addTransaction(sale, NOW)).rejects.toThrow(
      /No ticket number was drawn: .*the venue's settings file is unreadable.*Press Print again/,
    );
    expect(await getTransactions()).toEqual([]);
    expect(await store.rows.read("serial", "20261215")).toBeNull();
    host.failing.delete("venue_status");
    host.venue.status = inVenue("G1");
    expect(await counterCode()).toBe("G1");
    expect((await addTransaction(sale, NOW)).ticket_number).toBe("20261215-ZUVO-G1-001");
  });
});

describe("deleting tickets", () => {
  it.each<[name: string, remove: (id: string) => Promise<void>]>([
    ["Clear All", () => clearTransactions()],
    ["a switch of the counting mode", () => clearTransactionsAndSerials()],
    ["the delete of one ticket", (id) => deleteTransaction(id)],
  ])(
    "%s deletes on a counter alone, and is refused in a venue, keeping every ticket",
    async (_name, remove) => {
      host.venue.status = inVenue("G2");
      const kept = await addTransaction(sale, NOW);
      await expect(remove(kept.id)).rejects.toThrow(
        /^Tickets are not deleted on counter G2 of a venue: .* leave the venue first/,
      );
      expect((await getTransactions()).map((t) => t.ticket_number)).toEqual([
        "20261215-ZUVO-G2-001",
      ]);
      expect((await addTransaction(sale, NOW)).ticket_number).toBe("20261215-ZUVO-G2-002");

      adoptVenueStatus({ state: "alone" });
      await remove(kept.id);
      expect((await getTransactions()).map((t) => t.id)).not.toContain(kept.id);
    },
  );
});

describe("a day without its serial row", () => {
  // A ticket sold earlier, here or at another counter, as the venue's sync stores it.
  async function held(ticketNumber: string, day: string) {
    const id = crypto.randomUUID();
    const created = `${day}T05:00:00.000Z`;
    const ticket = {
      ...sale,
      ticket_number: ticketNumber,
      id,
      total_persons: 2,
      created_at: created,
    };
    await store.rows.write([
      await sealedPut("transaction", id, JSON.stringify(ticket), { day, created }),
    ]);
  }

  beforeEach(async () => {
    await held("20261215-ZUVO-G1-003", "2026-12-15");
    await held("20261215-ZUVO-G1-007", "2026-12-15");
    await held("20261215-ZUVO-G2-009", "2026-12-15");
    await held("20261215-ZUVO-011", "2026-12-15");
    await held("20261214-ZUVO-G1-012", "2026-12-14");
  });

  it.each<[name: string, status: VenueStatus, serial: string | null, next: string]>([
    ["alone: from 001, as always", { state: "alone" }, null, "20261215-ZUVO-001"],
    [
      "in a venue: above this counter's highest number among the day's tickets",
      inVenue("G1"),
      null,
      "20261215-ZUVO-G1-008",
    ],
    ["in a venue with no ticket of its own that day", inVenue("G3"), null, "20261215-ZUVO-G3-001"],
    [
      "in a venue with the serial row: after the serial",
      inVenue("G1"),
      "4",
      "20261215-ZUVO-G1-005",
    ],
  ])("%s", async (_name, status, serial, next) => {
    host.venue.status = status;
    if (serial !== null) await store.rows.write([await sealedPut("serial", "20261215", serial)]);
    expect(await expectedTicketNumber(NOW)).toBe(next);
    expect((await addTransaction(sale, NOW)).ticket_number).toBe(next);
    const count = Number(next.slice(-3));
    const after = next.replace(/\d{3}$/, String(count + 1).padStart(3, "0"));
    expect((await addTransaction(sale, NOW)).ticket_number).toBe(after);
  });
});
