import { describe, expect, it } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import { standingTickets } from "../figures/dayTotal";
import type { TicketVoid, Transaction } from "../store/types";
import { dayOfSales } from "../testing/reportFixtures";
import { pdfPages, readWorkbook, squeezedLines } from "../testing/reportReadBack";
import { section } from "../testing/reportSections";
import { buildDeductions } from "./ledger";
import { breakdown, summarise } from "../figures/periodFigures";
import type { SalesReport } from "./salesReport";
import { writeSalesReportPdf } from "./salesPdf";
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
  it.each(cases)("PDF: $name", async ({ voids, listed, total, voidLine }) => {
    const { sales, tickets } = report(voids);
    const pdf = await writeSalesReportPdf(sales, [tickets], { now: NOW });
    const lines = squeezedLines(pdfPages(pdf.bytes()).join("\n"));
    expect(section(lines, "Summary", "Day Summary")).toContain(total);
    const listedLines = section(lines, "All Transactions", "Voids").slice(1);
    expect(listedLines.map((l) => l.split(" | ")[0])).toEqual(listed);
    const voided = section(lines, "Voids", "Visitors per Hour");
    expect(voided[0]).toBe("Ticket No. | Voided at | Amount (Rs.) | Reason | Who");
    const [number, at, amount, reason, who] = voidLine;
    expect(voided.slice(1)).toEqual([`${number} | ${at} | Rs.${amount}.00 | ${reason} | ${who}`]);
  });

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
    const pdf = await writeSalesReportPdf(sales, [tickets], { now: NOW });
    expect(pdfPages(pdf.bytes()).join("\n")).not.toContain("Voids");
    const sheets = await readWorkbook(await writeSalesReportXlsx(sales, [tickets], { now: NOW }));
    expect(sheets.map((s) => s.name)).not.toContain("Voids");
  });
});
