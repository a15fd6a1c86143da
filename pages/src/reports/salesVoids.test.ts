import { describe, expect, it } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import { standingTickets } from "../figures/dayTotal";
import type { TicketVoid, Transaction } from "../store/types";
import { dayOfSales } from "../testing/reportFixtures";
import { readWorkbook } from "../testing/reportReadBack";
import { buildDeductions } from "./ledger";
import { breakdown, summarise } from "../figures/periodFigures";
import type { SalesReport } from "./salesReport";
import { writeSalesReportXlsx } from "./salesXlsx";

const NOW = new Date("2026-01-10T18:00:00+05:30");
useIndiaClock(NOW);

function voidOf(ticket: Transaction, fields: Partial<TicketVoid>): TicketVoid {
  return {
    id: ticket.id,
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

/** The day's three tickets (UPI 150, cash 50, older cash 80) with the voids a case makes. */
function report(makeVoids: (tickets: Transaction[]) => TicketVoid[]) {
  const tickets = dayOfSales([{ total_amount: 150 }, { total_amount: 50 }, { total_amount: 80 }]);
  const voids = makeVoids(tickets);
  // The figures come without the voided tickets, as the day totals give them.
  const standing = standingTickets(tickets, new Set(voids.map((v) => v.ticket_id)));
  const summary = summarise(standing);
  const sales: SalesReport = {
    summary,
    rows: breakdown(standing, "today"),
    periodLabel: "Today",
    currencySymbol: "₹",
    deductions: buildDeductions([], [], summary),
    memberMode: "members",
    voids,
  };
  // The store hands every ticket row of the period over, the voided ones too.
  return { sales, tickets };
}

const cases = [
  {
    name: "a cash ticket voided at the counter",
    voids: ([, cash]: Transaction[]) => [voidOf(cash!, {})],
    listed: ["20260110-ZUVO-003", "20260110-ZUVO-001"],
    total: "Total Revenue | Rs.230.00",
    voidLine: ["20260110-ZUVO-002", "10/01/2026 17:30", 50, "Wrong count", "Operator (Counter)"],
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
    total: "Total Revenue | Rs.130.00",
    voidLine: ["20260110-ZUVO-003", "10/01/2026 17:30", 150, "Other: Paid twice", "Admin"],
  },
];

describe("the sales report with voids", () => {
  it.each(cases)("XLSX: $name", async ({ voids, listed, voidLine }) => {
    const { sales, tickets } = report(voids);
    const sheets = await readWorkbook(await writeSalesReportXlsx(sales, [tickets], { now: NOW }));
    const sheet = (name: string) => sheets.find((s) => s.name === name)?.rows ?? [];
    expect(
      sheet("Transactions")
        .slice(1)
        .map((r) => r[0]),
    ).toEqual(listed);
    const [number, , amount, reason, who] = voidLine;
    expect(sheet("Voids")).toEqual([
      ["Ticket No.", "Voided at", "Amount (Rs.)", "Reason", "Who"],
      [number, expect.stringMatching(/^10\/01\/2026 +17:30$/), amount, reason, who],
    ]);
  });

  it("has no Voids section while nothing was voided", async () => {
    const { sales, tickets } = report(() => []);
    const sheets = await readWorkbook(await writeSalesReportXlsx(sales, [tickets], { now: NOW }));
    expect(sheets.map((s) => s.name)).not.toContain("Voids");
  });
});
