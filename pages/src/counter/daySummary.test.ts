import { describe, expect, it } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import { commission, expense, sale } from "../testing/reportFixtures";
import type { MemberMode } from "../store/types";
import { dayFigures } from "../figures";
import { dayTiles, moneyChips } from "./daySummary";

// Twenty past midnight in India: the UTC date is still the day before.
const now = new Date("2026-12-15T00:20:00+05:30");
useIndiaClock(now);

const utc = (local: string) => new Date(`${local}+05:30`).toISOString();

describe("today in India, just after local midnight", () => {
  const figures = dayFigures(
    {
      transactions: [
        sale({ transaction_date: utc("2026-12-15T00:10:00"), total_amount: 300, member_count: 3 }),
        sale({ transaction_date: utc("2026-12-14T23:50:00"), total_amount: 999 }),
      ],
      voids: [],
      reprints: [],
      commissions: [
        commission({ person_name: "Ravi", amount: 120, date: "2026-12-15" }),
        commission({ person_name: "Asha", amount: 999, date: "2026-12-14" }),
      ],
      expenses: [
        expense({ description: "Tea", amount: 30, date: "2026-12-15" }),
        expense({ description: "Old", amount: 999, date: "2026-12-14" }),
      ],
    },
    now,
  );

  it("counts the tickets sold since local midnight, though their UTC date is yesterday's", () => {
    expect(figures.transactions.map((t) => t.total_amount)).toEqual([300]);
    expect(figures.summary).toMatchObject({ total_transactions: 1, total_revenue: 300 });
  });

  it("counts the entries dated today's local date, entered before 05:30", () => {
    expect(figures.deductions.commissions.map((c) => c.person_name)).toEqual(["Ravi"]);
    expect(figures.deductions.expenses.map((e) => e.description)).toEqual(["Tea"]);
    expect(figures.deductions.netRevenue).toBe(150);
  });
});

describe("today's voids and reprints", () => {
  const cash = sale({ transaction_date: utc("2026-12-15T00:05:00"), total_amount: 200 });
  const upi = sale({
    transaction_date: utc("2026-12-15T00:06:00"),
    total_amount: 150,
    payment_method: "upi",
  });
  const voidOf = (ticket: { id: string }) => ({ ticket_id: ticket.id });
  const reprintOf = (ticket: { ticket_number: string }) => ({
    ticket_number: ticket.ticket_number,
  });

  it.each([
    {
      name: "a voided cash ticket is out of the cash and the count",
      voids: [voidOf(cash)],
      reprints: [],
      shown: ["Tickets 1", "Members 1", "Revenue ₹150.00", "Voided 1"],
      money: ["💵 Cash: ₹0.00", "📱 UPI: ₹150.00", "Net Revenue: ₹150.00"],
    },
    {
      name: "a voided UPI ticket is out of the UPI and the count",
      voids: [voidOf(upi)],
      reprints: [],
      shown: ["Tickets 1", "Members 1", "Revenue ₹200.00", "Voided 1"],
      money: ["💵 Cash: ₹200.00", "📱 UPI: ₹0.00", "Net Revenue: ₹200.00"],
    },
    {
      name: "a void of a ticket of another day changes nothing of today",
      voids: [{ ticket_id: "a-ticket-of-yesterday" }],
      reprints: [],
      shown: ["Tickets 2", "Members 2", "Revenue ₹350.00"],
      money: ["💵 Cash: ₹200.00", "📱 UPI: ₹150.00", "Net Revenue: ₹350.00"],
    },
    {
      name: "a reprint counts apart and a voided ticket reprinted before stays out",
      voids: [voidOf(cash)],
      reprints: [reprintOf(cash), reprintOf(upi)],
      shown: ["Tickets 1", "Members 1", "Revenue ₹150.00", "Voided 1", "Reprints 2"],
      money: ["💵 Cash: ₹0.00", "📱 UPI: ₹150.00", "Net Revenue: ₹150.00"],
    },
  ])("$name", ({ voids, reprints, shown, money }) => {
    const figures = dayFigures(
      { transactions: [upi, cash], voids, reprints, commissions: [], expenses: [] },
      now,
    );
    expect(dayTiles(figures, "members", "₹").map((t) => `${t.label} ${t.value}`)).toEqual(shown);
    expect(
      moneyChips(figures, "₹")
        .filter((c) => c.tone !== "commission" && c.tone !== "expense")
        .map((c) => `${c.caption}: ${c.figure}`),
    ).toEqual(money);
  });
});

describe("the tiles of each counting mode", () => {
  const figures = dayFigures(
    {
      transactions: [
        sale({
          transaction_date: utc("2026-12-15T00:15:00"),
          member_count: 4,
          total_amount: 350.5,
          adult_count: 3,
          child_count: 1,
          male_count: 2,
          female_count: 1,
        }),
      ],
      voids: [],
      reprints: [],
      commissions: [],
      expenses: [],
    },
    now,
  );
  const tiles = (mode: MemberMode) =>
    dayTiles(figures, mode, "₹").map((t) => `${t.label} ${t.value} @${t.delayMs}`);

  it.each([
    ["members", ["Tickets 1 @0", "Members 4 @60", "Revenue ₹350.50 @240"]],
    ["adult_child", ["Tickets 1 @0", "Adults 3 @60", "Children 1 @120", "Revenue ₹350.50 @240"]],
    [
      "male_female_child",
      ["Tickets 1 @0", "Male 2 @60", "Female 1 @120", "Children 1 @180", "Revenue ₹350.50 @240"],
    ],
  ] as const)("%s", (mode, expected) => {
    expect(tiles(mode)).toEqual(expected);
  });
});

describe("the money chips", () => {
  const chips = (amounts: { cash?: number; upi?: number; paid?: number; spent?: number }) =>
    moneyChips(
      dayFigures(
        {
          transactions: [
            sale({ transaction_date: utc("2026-12-15T00:01:00"), total_amount: amounts.cash ?? 0 }),
            sale({
              transaction_date: utc("2026-12-15T00:02:00"),
              total_amount: amounts.upi ?? 0,
              payment_method: "upi",
            }),
          ],
          voids: [],
          reprints: [],
          commissions: [
            commission({ person_name: "Ravi", amount: amounts.paid ?? 0, date: "2026-12-15" }),
          ],
          expenses: [
            expense({ description: "Tea", amount: amounts.spent ?? 0, date: "2026-12-15" }),
          ],
        },
        now,
      ),
      "₹",
    ).map((c) => `${c.caption}: ${c.figure} (${c.tone})`);

  it("show cash, UPI, what went out and the net", () => {
    expect(chips({ cash: 200, upi: 150.25, paid: 50, spent: 20.25 })).toEqual([
      "💵 Cash: ₹200.00 (cash)",
      "📱 UPI: ₹150.25 (upi)",
      "🤝 Commission: -₹50.00 (commission)",
      "💸 Expenses: -₹20.25 (expense)",
      "Net Revenue: ₹280.00 (net)",
    ]);
  });

  it("show a net below zero with its own minus sign after the symbol, as a loss", () => {
    expect(chips({ cash: 100, spent: 150.5 }).at(-1)).toBe("Net Revenue: ₹-50.50 (net-below-zero)");
  });

  it("show a net that cancels out to a float's dust as zero, not as a loss", () => {
    expect(chips({ cash: 0.3, paid: 0.1, spent: 0.2 }).at(-1)).toBe("Net Revenue: ₹0.00 (net)");
  });
});
