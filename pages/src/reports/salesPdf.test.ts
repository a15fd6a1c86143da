import { describe, expect, it } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import type { MemberMode, Transaction } from "../store/types";
import { buildDeductions } from "./ledger";
import { breakdown, summarise } from "../figures/periodFigures";
import { buildSalesReportPdf } from "./salesPdf";
import { commission, dayOfSales, expense, sale } from "../testing/reportFixtures";
import { pdfContent, pdfPages, pdfWords, squeezedLines } from "../testing/reportReadBack";
import { section } from "../testing/reportSections";

useIndiaClock(new Date("2026-01-10T18:00:00+05:30"));

const daySales = () =>
  dayOfSales([{ total_amount: 150 }, { total_amount: 50 }, { total_amount: 80 }]);

interface Options {
  mode?: MemberMode;
  sales?: Transaction[];
  deductions?: boolean;
  period?: "today" | "week" | "year";
}

async function salesPdf({
  mode = "members",
  sales = daySales(),
  deductions = false,
  period = "today",
}: Options = {}) {
  const summary = summarise(sales);
  const commissions = deductions
    ? [
        commission({
          person_name: "Ravi 😀",
          phone: "98450 11111",
          amount: 70.25,
          date: "2026-01-10",
        }),
      ]
    : [];
  const expenses = deductions
    ? [expense({ description: "Bulb → hall", amount: 222.25, date: "2026-01-10" })]
    : [];
  const periodLabel = { today: "Today", week: "This Week", year: "This Year" }[period];
  return buildSalesReportPdf(
    sales,
    summary,
    breakdown(sales, period),
    periodLabel,
    "₹",
    buildDeductions(commissions, expenses, summary),
    mode,
  );
}

/**
 * The chart's bars, hour by hour from the left: the heights in mm of each stack's parts, foot
 * first. A bar is a filled rectangle as wide as an hour's bar (0.7 of 172 mm / 24).
 */
function hourBars(bytes: Uint8Array): number[][] {
  const mm = 72 / 25.4;
  const width = ((0.7 * 172) / 24) * mm;
  const stacks = new Map<number, number[]>();
  for (const [, x, , w, h] of pdfContent(bytes).matchAll(
    /^(-?[\d.]+) (-?[\d.]+) (-?[\d.]+) (-?[\d.]+) re$/gm,
  )) {
    if (Math.abs(Number(w) - width) > 0.01) continue;
    const left = Math.round(Number(x));
    stacks.set(left, [...(stacks.get(left) ?? []), Math.round(-Number(h) / mm)]);
  }
  return [...stacks.entries()].sort(([a], [b]) => a - b).map(([, parts]) => parts);
}

describe("ticket sales report PDF", () => {
  it("opens with the title block", async () => {
    const lines = squeezedLines(pdfPages(await salesPdf())[0]!);
    expect(lines.slice(0, 3)).toEqual([
      "Ticket Sales Report",
      "Period: Today",
      "Generated: " + new Date("2026-01-10T18:00:00+05:30").toLocaleString(),
    ]);
  });

  const modes: [MemberMode, string[], string, string[], string, string, number[][]][] = [
    [
      "members",
      ["Total Members | 6"],
      "Members",
      [
        "20260110-ZUVO-003 | 10/01/2026 14:45 | 3 | UPI | Rs.150.00",
        "20260110-ZUVO-002 | 10/01/2026 10:30 | 1 | CASH | Rs.50.00",
        "20260110-ZUVO-001 | 10/01/2026 00:10 | 2 | CASH | Rs.80.00",
      ],
      "Busiest hour: 14:00-15:00, 3 persons",
      "Members",
      [[20], [10], [30]],
    ],
    [
      "adult_child",
      ["Total Adults | 3", "Total Children | 2", "Total Persons | 6"],
      "Adults/Children",
      [
        "20260110-ZUVO-003 | 10/01/2026 14:45 | 2+1 | UPI | Rs.150.00",
        "20260110-ZUVO-002 | 10/01/2026 10:30 | 1+0 | CASH | Rs.50.00",
        "20260110-ZUVO-001 | 10/01/2026 00:10 | 0+1 | CASH | Rs.80.00",
      ],
      "Busiest hour: 14:00-15:00, 3 persons",
      // The first ticket's party of two counts one child; the other is outside the categories.
      "Adults | Children | Not by category",
      [[10, 10], [10], [20, 10]],
    ],
    [
      "male_female_child",
      ["Total Males | 2", "Total Females | 3", "Total Children | 2", "Total Persons | 6"],
      "M/F/Child",
      [
        "20260110-ZUVO-003 | 10/01/2026 14:45 | 1/2/1 | UPI | Rs.150.00",
        "20260110-ZUVO-002 | 10/01/2026 10:30 | 1/0/0 | CASH | Rs.50.00",
        "20260110-ZUVO-001 | 10/01/2026 00:10 | 0/1/1 | CASH | Rs.80.00",
      ],
      "Busiest hour: 14:00-15:00, 4 persons",
      "Males | Females | Children",
      [[10, 10], [10], [10, 20, 10]],
    ],
  ];
  it.each(modes)(
    "in %s mode prints the summary, the day and every sale",
    async (mode, countLines, countTitle, rows, busiest, legend, bars) => {
      const pages = pdfPages(await salesPdf({ mode }));
      expect(pages).toHaveLength(1);
      const lines = squeezedLines(pages[0]!);
      expect(section(lines, "Summary", "Day Summary")).toEqual([
        "Total Transactions | 3",
        ...countLines,
        "Total Revenue | Rs.280.00",
        "Cash (2 tickets) | Rs.130.00",
        "UPI (1 ticket) | Rs.150.00",
      ]);
      expect(section(lines, "Day Summary", "All Transactions")).toEqual([
        "Date | Tickets | Members | Revenue (Rs.)",
        "Sat, 10 Jan | 3 | 6 | Rs.280.00",
      ]);
      expect(section(lines, "All Transactions", "Visitors per Hour")).toEqual([
        `Ticket No. | Date & Time | ${countTitle} | Payment | Amount (Rs.)`,
        ...rows,
      ]);
      expect(section(lines, "Visitors per Hour")).toEqual([
        `${busiest} | ${legend}`,
        ...["4", "3", "2", "1", "0"],
        "00 | 02 | 04 | 06 | 08 | 10 | 12 | 14 | 16 | 18 | 20 | 22",
        "Hour of the day",
      ]);
      expect(hourBars(await salesPdf({ mode }))).toEqual(bars);
      expect(pages[0]).not.toContain("₹");
    },
  );

  it("prints the deductions, a negative net revenue and the commission and expense tables", async () => {
    const bytes = await salesPdf({ deductions: true });
    const lines = squeezedLines(pdfPages(bytes).join("\n"));
    expect(section(lines, "Summary", "Day Summary").slice(-3)).toEqual([
      "Commission (1 entry) | -Rs.70.25",
      "Expenses (1 entry) | -Rs.222.25",
      "Net Revenue | Rs.-12.50",
    ]);
    expect(section(lines, "Commissions", "Expenses")).toEqual([
      "Person | Phone | Date | Amount (Rs.)",
      "Ravi ?? | 98450 11111 | 2026-01-10 | Rs.70.25",
      "Total Commission | Rs.70.25",
    ]);
    expect(section(lines, "Expenses", "Visitors per Hour")).toEqual([
      "Description | Category | Date | Amount (Rs.)",
      "Bulb > hall | - | 2026-01-10 | Rs.222.25",
      "Total Expenses | Rs.222.25",
    ]);
    // pdftotext squeezes spaces; the drawn text keeps the two and three spaces that align the brackets.
    const raw = pdfContent(bytes);
    expect(raw).toContain("(UPI  \\(1 ticket\\))");
    expect(raw).toContain("(Expenses   \\(1 entry\\))");
  });

  it("leaves out the deduction lines and tables when there are none", async () => {
    const text = pdfPages(await salesPdf()).join("\n");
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
    const week = squeezedLines(pdfPages(await salesPdf({ sales, period: "week" }))[0]!);
    expect(section(week, "Daily Analysis", "All Transactions")).toEqual([
      "Date | Tickets | Members | Revenue (Rs.)",
      "Wed, 03 Dec | 1 | 1 | Rs.20.00",
      "Sat, 10 Jan | 3 | 6 | Rs.280.00",
    ]);
    const year = squeezedLines(pdfPages(await salesPdf({ sales, period: "year" }))[0]!);
    expect(section(year, "Daily Analysis", "All Transactions").slice(1)).toEqual([
      "Dec 2025 | 1 | 1 | Rs.20.00",
      "Jan 2026 | 3 | 6 | Rs.280.00",
    ]);
    expect(year).not.toContain("Day Summary");
  });

  it("continues a long list on the next page without repeating the header", async () => {
    const sales = Array.from({ length: 60 }, (_, i) =>
      sale({
        ticket_number: `20260110-ZUVO-${String(60 - i).padStart(3, "0")}`,
        transaction_date: new Date(
          Date.parse("2026-01-10T12:00:00.000Z") - i * 60_000,
        ).toISOString(),
      }),
    );
    const pages = pdfPages(await salesPdf({ sales })).map(squeezedLines);
    expect(pages.length).toBeGreaterThanOrEqual(2);
    const header = "Ticket No. | Date & Time | Members | Payment | Amount (Rs.)";
    expect(pages[0]).toContain(header);
    for (const page of pages.slice(1)) {
      expect(page).not.toContain(header);
      expect(page[0]).toMatch(/^20260110-ZUVO-\d{3} \| /);
    }
    const printed = pages.flat().filter((line) => /^20260110-ZUVO-/.test(line));
    expect(printed.map((line) => line.slice(0, 17))).toEqual(sales.map((t) => t.ticket_number));
  });

  it.each([
    [18, 1],
    [19, 2],
  ])("with %d breakdown rows starts All Transactions on page %d", async (days, page) => {
    const sales = Array.from({ length: days }, (_, i) =>
      sale({
        transaction_date: new Date(
          Date.parse("2026-01-10T06:00:00.000Z") - i * 86_400_000,
        ).toISOString(),
      }),
    );
    const pages = pdfPages(await salesPdf({ sales, period: "week" })).map(squeezedLines);
    expect(pages.findIndex((lines) => lines.includes("All Transactions")) + 1).toBe(page);
  });

  it("centres the title and columns and right-aligns the summary values", async () => {
    const words = pdfWords(await salesPdf());
    const word = (text: string) => {
      const found = words.find((w) => w.text === text);
      if (!found) throw new Error(`no word "${text}"`);
      return found;
    };
    const centre = (text: string) => (word(text).left + word(text).right) / 2;
    expect((word("Period:").left + word("Today").right) / 2).toBeCloseTo(105, 0);
    expect(centre("Tickets")).toBeCloseTo(82, 0);
    expect(centre("Payment")).toBeCloseTo(146, 0);
    expect(word("Rs.280.00").right).toBeCloseTo(196, 0);
    expect(word("Summary").left).toBeCloseTo(14, 0);
  });
});
