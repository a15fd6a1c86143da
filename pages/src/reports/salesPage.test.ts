// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import { breakdown, summarise } from "../figures/periodFigures";
import { standingTickets } from "../figures/dayTotal";
import type { MemberMode, TicketVoid, Transaction } from "../store/types";
import { commission, dayOfSales, expense, sale } from "../testing/reportFixtures";
import { readPage } from "../testing/pageReadBack";
import { section } from "../testing/reportSections";
import { buildDeductions } from "./ledger";
import { planHtml } from "./planHtml";
import { reportedCloses, type SalesReport } from "./salesReport";
import { salesPage } from "./salesPage";

const NOW = new Date("2026-01-10T18:00:00+05:30");
useIndiaClock(NOW);

const daySales = () =>
  dayOfSales([{ total_amount: 150 }, { total_amount: 50 }, { total_amount: 80 }]);

interface Options {
  mode?: MemberMode;
  sales?: Transaction[];
  period?: "today" | "week" | "year";
  commissions?: ReturnType<typeof commission>[];
  expenses?: ReturnType<typeof expense>[];
  voids?: (tickets: Transaction[]) => TicketVoid[];
  closes?: SalesReport["closes"];
}

/** The report's page as printed, its tickets handed over as the store hands them, voided ones too. */
async function printed({
  mode = "members",
  sales = daySales(),
  period = "today",
  commissions = [],
  expenses = [],
  voids: makeVoids = () => [],
  closes = [],
}: Options = {}) {
  const voids = makeVoids(sales);
  // The figures come without the voided tickets, as the day totals give them.
  const standing = standingTickets(sales, new Set(voids.map((v) => v.ticket_id)));
  const summary = summarise(standing);
  const report: SalesReport = {
    summary,
    rows: breakdown(standing, period),
    periodLabel: { today: "Today", week: "This Week", year: "This Year" }[period],
    currencySymbol: "₹",
    deductions: buildDeductions(commissions, expenses, summary),
    memberMode: mode,
    voids,
    closes,
  };
  // Two batches, as a long period comes page by page.
  const batches = [sales.slice(0, 1), sales.slice(1)];
  return readPage(planHtml(await salesPage(report, batches, { now: NOW }), "ticket-report"));
}

function voidOf(ticket: Transaction, fields: Partial<TicketVoid>): TicketVoid {
  return {
    id: `v-${ticket.id}`,
    ticket_id: ticket.id,
    ticket_number: ticket.ticket_number,
    amount: ticket.total_amount,
    payment_method: ticket.payment_method ?? "cash",
    reason: "Wrong count",
    reason_text: "",
    voided_by: "operator",
    counter: "Counter",
    created_at: "2026-01-10T12:00:00.000Z",
    ...fields,
  };
}

describe("the sales report's printed page", () => {
  const modes: [MemberMode, string[], string, string[], string, number[][]][] = [
    [
      "members",
      ["Total Members | 6"],
      "Members",
      [
        "20260110-ZUVO-003 | 10/01/2026 14:45 | 3 | UPI | ₹150.00",
        "20260110-ZUVO-002 | 10/01/2026 10:30 | 1 | CASH | ₹50.00",
        "20260110-ZUVO-001 | 10/01/2026 00:10 | 2 | CASH | ₹80.00",
      ],
      "Busiest hour: 14:00\u201315:00, 3 persons | Members",
      [[20], [10], [30]],
    ],
    [
      "adult_child",
      ["Total Adults | 3", "Total Children | 2", "Total Persons | 6"],
      "Adults/Children",
      [
        "20260110-ZUVO-003 | 10/01/2026 14:45 | 2+1 | UPI | ₹150.00",
        "20260110-ZUVO-002 | 10/01/2026 10:30 | 1+0 | CASH | ₹50.00",
        "20260110-ZUVO-001 | 10/01/2026 00:10 | 0+1 | CASH | ₹80.00",
      ],
      // The first ticket's party of two counts one child; the other is outside the categories.
      "Busiest hour: 14:00\u201315:00, 3 persons | Adults | Children | Not by category",
      [[10, 10], [10], [20, 10]],
    ],
    [
      "male_female_child",
      ["Total Males | 2", "Total Females | 3", "Total Children | 2", "Total Persons | 6"],
      "M/F/Child",
      [
        "20260110-ZUVO-003 | 10/01/2026 14:45 | 1/2/1 | UPI | ₹150.00",
        "20260110-ZUVO-002 | 10/01/2026 10:30 | 1/0/0 | CASH | ₹50.00",
        "20260110-ZUVO-001 | 10/01/2026 00:10 | 0/1/1 | CASH | ₹80.00",
      ],
      "Busiest hour: 14:00\u201315:00, 4 persons | Males | Females | Children",
      [[10, 10], [10], [10, 20, 10]],
    ],
  ];
  it.each(modes)(
    "in %s mode shows the summary, the day, every sale and the visitors per hour",
    async (mode, countLines, countTitle, rows, caption, bars) => {
      const page = await printed({ mode });
      expect(page.lines.slice(0, 3)).toEqual([
        "Ticket Sales Report",
        "Period: Today",
        "Generated: " + NOW.toLocaleString(),
      ]);
      expect(section(page.lines, "Summary", "Day Summary")).toEqual([
        "Total Transactions | 3",
        ...countLines,
        "Total Revenue | ₹280.00",
        "Cash (2 tickets) | ₹130.00",
        "UPI (1 ticket) | ₹150.00",
      ]);
      expect(section(page.lines, "Day Summary", "All Transactions")).toEqual([
        "Date | Tickets | Members | Revenue (₹)",
        "Sat, 10 Jan | 3 | 6 | ₹280.00",
      ]);
      expect(section(page.lines, "All Transactions", "Visitors per Hour")).toEqual([
        `Ticket No. | Date & Time | ${countTitle} | Payment | Amount (₹)`,
        ...rows,
      ]);
      expect(section(page.lines, "Visitors per Hour")).toEqual([caption]);
      expect(page.bars).toEqual(bars);
      expect(page.text).toContain("Hour of the day");
      expect(page.text).not.toContain("Rs.");
    },
  );

  it("shows the deductions, a negative net revenue and the commission and expense tables", async () => {
    const page = await printed({
      commissions: [commission({ person_name: "Ravi 😀", phone: "98450 11111", amount: 70.25 })],
      expenses: [expense({ description: "Bulb → hall", amount: 222.25 })],
    });
    expect(section(page.lines, "Summary", "Day Summary").slice(-3)).toEqual([
      "Commission (1 entry) | -₹70.25",
      "Expenses (1 entry) | -₹222.25",
      "Net Revenue | ₹-12.50",
    ]);
    expect(section(page.lines, "Commissions", "Expenses")).toEqual([
      "Person | Phone | Date | Amount (₹)",
      "Ravi 😀 | 98450 11111 | 2026-01-10 | ₹70.25",
      "Total Commission | ₹70.25",
    ]);
    expect(section(page.lines, "Expenses", "Visitors per Hour")).toEqual([
      "Description | Category | Date | Amount (₹)",
      "Bulb → hall | - | 2026-01-10 | ₹222.25",
      "Total Expenses | ₹222.25",
    ]);
  });

  it("leaves out the deduction lines and tables when there are none", async () => {
    const { text } = await printed();
    for (const absent of ["Commission", "Expenses", "Net Revenue"])
      expect(text).not.toContain(absent);
  });

  it("calls several days, or the months of a year, Daily Analysis", async () => {
    const sales = [
      ...daySales(),
      sale({
        ticket_number: "20251203-ZUVO-001",
        transaction_date: "2025-12-03T06:00:00.000Z",
        total_amount: 20,
      }),
    ];
    const week = await printed({ sales, period: "week" });
    expect(section(week.lines, "Daily Analysis", "All Transactions")).toEqual([
      "Date | Tickets | Members | Revenue (₹)",
      "Wed, 03 Dec | 1 | 1 | ₹20.00",
      "Sat, 10 Jan | 3 | 6 | ₹280.00",
    ]);
    const year = await printed({ sales, period: "year" });
    expect(section(year.lines, "Daily Analysis", "All Transactions").slice(1)).toEqual([
      "Dec 2025 | 1 | 1 | ₹20.00",
      "Jan 2026 | 3 | 6 | ₹280.00",
    ]);
    expect(year.lines).not.toContain("Day Summary");
  });

  const voidCases = [
    {
      name: "a cash ticket voided at the counter",
      voids: ([, cash]: Transaction[]) => [voidOf(cash!, {})],
      listed: ["20260110-ZUVO-003", "20260110-ZUVO-001"],
      total: "Total Revenue | ₹230.00",
      voidLine: "20260110-ZUVO-002 | 10/01/2026 17:30 | ₹50.00 | Wrong count | Operator (Counter)",
      busiest: "Busiest hour: 14:00\u201315:00, 3 persons | Members",
    },
    {
      name: "a UPI ticket voided by the admin for a reason of their own",
      voids: ([upi]: Transaction[]) => [
        voidOf(upi!, {
          reason: "Other",
          reason_text: "Paid twice",
          voided_by: "admin",
          counter: "Admin console",
        }),
      ],
      listed: ["20260110-ZUVO-002", "20260110-ZUVO-001"],
      total: "Total Revenue | ₹130.00",
      voidLine: "20260110-ZUVO-003 | 10/01/2026 17:30 | ₹150.00 | Other: Paid twice | Admin",
      busiest: "Busiest hour: 00:00\u201301:00, 2 persons | Members",
    },
  ];
  it.each(voidCases)(
    "leaves out and lists $name, counting no one of it",
    async ({ voids, listed, total, voidLine, busiest }) => {
      const page = await printed({ voids });
      expect(section(page.lines, "Summary", "Day Summary")).toContain(total);
      const tickets = section(page.lines, "All Transactions", "Voids").slice(1);
      expect(tickets.map((line) => line.split(" | ")[0])).toEqual(listed);
      expect(section(page.lines, "Voids", "Visitors per Hour")).toEqual([
        "Ticket No. | Voided at | Amount (₹) | Reason | Who",
        voidLine,
      ]);
      expect(section(page.lines, "Visitors per Hour")).toEqual([busiest]);
    },
  );

  it("lists each day's close with the difference signed and a reopened close marked", async () => {
    const close = (day: string, at: string, counted: number, expected: number, id: string) => ({
      id,
      day,
      counts: {},
      opening_float: 0,
      float_left: 200,
      figures: {} as never,
      expected,
      counted,
      difference: counted - expected,
      counter: "Counter",
      created_at: at,
    });
    const closes = reportedCloses(
      [
        close("2026-01-11", "2026-01-11T15:30:00.000Z", 560.5, 550, "c3"),
        close("2026-01-10", "2026-01-10T16:00:00.000Z", 300, 300, "c2"),
        close("2026-01-10", "2026-01-10T15:00:00.000Z", 245, 250, "c1"),
      ],
      [{ id: "r1", day: "2026-01-10", close_id: "c1", by: "admin", created_at: "" }],
    );
    const page = await printed({ period: "week", closes });
    expect(section(page.lines, "Day Closes", "Visitors per Hour")).toEqual([
      "Day | Closed at | Expected (₹) | Counted (₹) | Difference (₹) | Float left (₹)",
      "11/01/2026 | 11/01/2026 21:00 | ₹550.00 | ₹560.50 | +₹10.50 | ₹200.00",
      "10/01/2026 | 10/01/2026 21:30 | ₹300.00 | ₹300.00 | ₹0.00 | ₹200.00",
      "10/01/2026 | 10/01/2026 20:30 (reopened) | ₹250.00 | ₹245.00 | -₹5.00 | ₹200.00",
    ]);
    expect((await printed()).lines).not.toContain("Day Closes");
  });

  it("has neither ticket list nor chart when no ticket stands", async () => {
    const page = await printed({ sales: [] });
    expect(page.lines).toContain("Summary");
    expect(page.lines).not.toContain("All Transactions");
    expect(page.lines).not.toContain("Visitors per Hour");
    expect(page.bars).toEqual([]);
    const allVoided = await printed({ voids: (tickets) => tickets.map((t) => voidOf(t, {})) });
    expect(allVoided.lines).toContain("Voids");
    expect(allVoided.lines).not.toContain("All Transactions");
    expect(allVoided.lines).not.toContain("Visitors per Hour");
  });

  it("tells how many tickets it has read after each batch", async () => {
    const sales = daySales();
    const summary = summarise(sales);
    const told: number[] = [];
    await salesPage(
      {
        summary,
        rows: breakdown(sales, "today"),
        periodLabel: "Today",
        currencySymbol: "₹",
        deductions: buildDeductions([], [], summary),
        memberMode: "members",
      },
      [sales.slice(0, 2), sales.slice(2)],
      { now: NOW, onTickets: (done) => told.push(done) },
    );
    expect(told).toEqual([2, 3]);
  });
});

// Names as people write them in the scripts of India, each where the report prints typed text.
const NAMES = {
  Devanagari: "रमेश कुमार",
  Bengali: "সুমন দাস",
  Gurmukhi: "ਗੁਰਪ੍ਰੀਤ ਸਿੰਘ",
  Gujarati: "ચા નાસ્તો",
  Odia: "ସୁରେଶ ପାତ୍ର",
  Tamil: "முருகன் தேநீர்",
  Telugu: "రాముడు",
  Kannada: "ಹಾಲು",
  Malayalam: "മോഹൻ ലാൽ",
};

describe("the sales report's printed page in every script", () => {
  it("shows names in nine Indian scripts and the ₹ sign as typed, nothing as ?", async () => {
    const page = await printed({
      commissions: [
        commission({ person_name: NAMES.Devanagari, phone: "9876543210", amount: 100 }),
        commission({ person_name: NAMES.Bengali, phone: "9876543210", amount: 20 }),
        commission({ person_name: NAMES.Malayalam, phone: "9876543210", amount: 5 }),
      ],
      expenses: [
        expense({ description: NAMES.Gujarati, category: NAMES.Gurmukhi, amount: 30 }),
        expense({ description: NAMES.Tamil, category: NAMES.Odia, amount: 40 }),
        expense({ description: NAMES.Kannada, amount: 12.5 }),
      ],
      voids: ([upi]) => [voidOf(upi!, { reason: "Other", reason_text: NAMES.Telugu })],
    });
    expect(section(page.lines, "Commissions", "Expenses")).toEqual([
      "Person | Phone | Date | Amount (₹)",
      `${NAMES.Devanagari} | 9876543210 | 2026-01-10 | ₹100.00`,
      `${NAMES.Bengali} | 9876543210 | 2026-01-10 | ₹20.00`,
      `${NAMES.Malayalam} | 9876543210 | 2026-01-10 | ₹5.00`,
      "Total Commission | ₹125.00",
    ]);
    expect(section(page.lines, "Expenses", "Visitors per Hour")).toEqual([
      "Description | Category | Date | Amount (₹)",
      `${NAMES.Gujarati} | ${NAMES.Gurmukhi} | 2026-01-10 | ₹30.00`,
      `${NAMES.Tamil} | ${NAMES.Odia} | 2026-01-10 | ₹40.00`,
      `${NAMES.Kannada} | - | 2026-01-10 | ₹12.50`,
      "Total Expenses | ₹82.50",
    ]);
    expect(section(page.lines, "Voids", "Commissions")[1]).toContain(`Other: ${NAMES.Telugu}`);
    expect(page.text).not.toContain("?");
    expect(page.text).not.toContain("Rs.");
  });
});
