import { describe, expect, it } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import type { MemberMode, Transaction } from "../store/types";
import { buildDeductions } from "./ledger";
import { breakdown, summarise } from "../figures/periodFigures";
import { buildSalesReportXlsx } from "./salesXlsx";
import { commission, dayOfSales, expense, sale } from "../testing/reportFixtures";
import { readWorkbook, type ReadCell } from "../testing/reportReadBack";

const NOW = new Date("2026-01-10T18:00:00+05:30");
useIndiaClock(NOW);

// Amounts with a third decimal show where sums stay exact and where they are rounded.
const daySales = () =>
  dayOfSales([
    { member_price: 50.152, total_amount: 150.456 },
    { member_price: 50.001, total_amount: 50.001 },
    { member_price: 40.1, total_amount: 80.2 },
  ]);

async function salesWorkbook(
  mode: MemberMode,
  sales: Transaction[],
  withDeductions = false,
  period: "today" | "week" = "today",
) {
  const summary = summarise(sales);
  const commissions = withDeductions
    ? [
        commission({
          person_name: "=SUM(A1)",
          phone: "98450 11111",
          amount: 70.256,
          notes: "=1+1",
        }),
        commission({ person_name: "Ravi 😀", phone: "", amount: 10 }),
      ]
    : [];
  const expenses = withDeductions
    ? [expense({ description: "Bulb", amount: 222.25, category: null })]
    : [];
  const rows = breakdown(sales, period);
  return readWorkbook(
    await buildSalesReportXlsx(
      sales,
      summary,
      rows,
      "Today",
      "₹",
      buildDeductions(commissions, expenses, summary),
      mode,
    ),
  );
}

const revenue = 150.456 + 50.001 + 80.2;

describe("ticket sales report workbook", () => {
  const modes: [MemberMode, [string, number][], ReadCell[][]][] = [
    [
      "members",
      [["Total Members", 6]],
      [
        ["Ticket No.", "Date & Time", "Members", "Payment", "Price/Member (Rs.)", "Total (Rs.)"],
        ["20260110-ZUVO-003", "10/01/2026  14:45", 3, "UPI", 50.15, 150.46],
        ["20260110-ZUVO-002", "10/01/2026  10:30", 1, "CASH", 50, 50],
        ["20260110-ZUVO-001", "10/01/2026  00:10", 2, "CASH", 40.1, 80.2],
      ],
    ],
    [
      "adult_child",
      [
        ["Total Adults", 3],
        ["Total Children", 2],
        ["Total Persons", 6],
      ],
      [
        ["Ticket No.", "Date & Time", "Adults", "Children", "Payment", "Total (Rs.)"],
        ["20260110-ZUVO-003", "10/01/2026  14:45", 2, 1, "UPI", 150.46],
        ["20260110-ZUVO-002", "10/01/2026  10:30", 1, 0, "CASH", 50],
        ["20260110-ZUVO-001", "10/01/2026  00:10", 0, 1, "CASH", 80.2],
      ],
    ],
    [
      "male_female_child",
      [
        ["Total Males", 2],
        ["Total Females", 3],
        ["Total Children", 2],
        ["Total Persons", 6],
      ],
      [
        ["Ticket No.", "Date & Time", "Male", "Female", "Children", "Payment", "Total (Rs.)"],
        ["20260110-ZUVO-003", "10/01/2026  14:45", 1, 2, 1, "UPI", 150.46],
        ["20260110-ZUVO-002", "10/01/2026  10:30", 1, 0, 0, "CASH", 50],
        ["20260110-ZUVO-001", "10/01/2026  00:10", 0, 1, 1, "CASH", 80.2],
      ],
    ],
  ];

  it.each(modes)(
    "in %s mode has the Summary and Transactions sheets",
    async (mode, countRows, transactionRows) => {
      const sheets = await salesWorkbook(mode, daySales());
      expect(sheets.map((s) => s.name)).toEqual(["Summary", "Transactions"]);
      expect(sheets[0]!.rows).toEqual([
        ["Ticket Sales Report"],
        ["Period: Today"],
        ["Generated: " + NOW.toLocaleString()],
        [],
        ["Metric", "Value"],
        ["Total Transactions", 3],
        ...countRows,
        ["Total Revenue (Rs.)", revenue],
        ["Cash Revenue (Rs.)", 50.001 + 80.2],
        ["Cash Tickets", 2],
        ["UPI Revenue (Rs.)", 150.456],
        ["UPI Tickets", 1],
        [],
        ["Total Commission (Rs.)", 0],
        ["Total Expenses (Rs.)", 0],
        ["Net Revenue (Rs.)", revenue],
      ]);
      expect(sheets[1]!.rows).toEqual(transactionRows);
      expect(sheets.flatMap((s) => s.oddCells)).toEqual([]);
    },
  );

  it("adds the Daily Breakdown sheet only for more than one day", async () => {
    const sales = [
      ...daySales(),
      sale({
        ticket_number: "20260108-ZUVO-001",
        transaction_date: "2026-01-08T06:00:00.000Z",
        total_amount: 20.004,
      }),
    ];
    const sheets = await salesWorkbook("members", sales, false, "week");
    expect(sheets.map((s) => s.name)).toEqual(["Summary", "Daily Breakdown", "Transactions"]);
    expect(sheets[1]!.rows).toEqual([
      ["Date", "Tickets", "Members", "Revenue (Rs.)"],
      ["Thu, 08 Jan", 1, 1, 20],
      ["Sat, 10 Jan", 3, 6, 280.66],
    ]);
  });

  it("lists commissions and expenses with their totals, names kept as text", async () => {
    const sheets = await salesWorkbook("members", daySales(), true);
    expect(sheets.map((s) => s.name)).toEqual([
      "Summary",
      "Transactions",
      "Commissions",
      "Expenses",
    ]);
    expect(sheets[0]!.rows.slice(-3)).toEqual([
      ["Total Commission (Rs.)", 70.256 + 10],
      ["Total Expenses (Rs.)", 222.25],
      ["Net Revenue (Rs.)", revenue - (70.256 + 10) - 222.25],
    ]);
    expect(sheets[2]!.rows).toEqual([
      ["Person", "Phone", "Date", "Notes", "Amount (Rs.)"],
      ["=SUM(A1)", "98450 11111", "2026-01-10", "=1+1", 70.26],
      ["Ravi 😀", "", "2026-01-10", "", 10],
      ["Total", "", "", "", 80.26],
    ]);
    expect(sheets[3]!.rows).toEqual([
      ["Description", "Category", "Date", "Notes", "Amount (Rs.)"],
      ["Bulb", "", "2026-01-10", "", 222.25],
      ["Total", "", "", "", 222.25],
    ]);
    expect(sheets.flatMap((s) => s.oddCells)).toEqual([]);
  });

  it("writes a Transactions title row even for a period without sales", async () => {
    const sheets = await salesWorkbook("members", []);
    expect(sheets.map((s) => s.name)).toEqual(["Summary", "Transactions"]);
    expect(sheets[1]!.rows).toHaveLength(1);
  });
});
