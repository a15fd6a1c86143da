import { describe, expect, it } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import type { MemberMode, TicketVoid } from "../store/types";
import { commission, dayOfSales, expense, sale } from "../testing/reportFixtures";
import { breakdown, summarise } from "../figures/periodFigures";
import { buildDeductions } from "./ledger";
import {
  COUNT_FROM_TICKETS,
  salesReportPlan,
  type PlanChart,
  type PlanCountedChart,
  type PlanTickets,
} from "./salesDocumentPlan";
import { ALL_COUNTERS, NO_CODE } from "./counterFilter";
import type { SalesReport } from "./salesReport";
import { visitorsPerHour } from "./visitorsPerHour";

const NOW = new Date("2026-01-10T18:00:00+05:30");
useIndiaClock(NOW);

function report(mode: MemberMode, withEverything: boolean): SalesReport {
  const sales = dayOfSales([{ total_amount: 150 }, { total_amount: 50 }, { total_amount: 80 }]);
  const summary = summarise(sales);
  const commissions = withEverything
    ? [commission({ person_name: "Ravi", phone: "98450 11111", amount: 70.25, date: "2026-01-10" })]
    : [];
  const expenses = withEverything
    ? [expense({ description: "Bulb", amount: 222.25, date: "2026-01-10" })]
    : [];
  const voids: TicketVoid[] = withEverything
    ? [
        {
          id: "v1",
          ticket_id: sales[0]!.id,
          ticket_number: sales[0]!.ticket_number,
          amount: 150,
          payment_method: "upi",
          reason: "Wrong count",
          reason_text: "",
          voided_by: "admin",
          counter: "Counter",
          created_at: "2026-01-10T12:00:00.000Z",
        },
      ]
    : [];
  const closes = withEverything
    ? [
        {
          day: "2026-01-10",
          created_at: "2026-01-10T15:00:00.000Z",
          expected: 250,
          counted: 245,
          difference: -5,
          float_left: 100,
          reopened: true,
        },
      ]
    : [];
  return {
    summary,
    rows: breakdown(sales, "today"),
    periodLabel: "Today",
    currencySymbol: "₹",
    deductions: buildDeductions(commissions, expenses, summary),
    memberMode: mode,
    voids,
    closes,
  };
}

describe("the sales report's plan for the host", () => {
  it("asks for the tickets as the printed page lists them, the voided ones left out", () => {
    const sales = report("adult_child", true);
    const plan = salesReportPlan(sales, NOW);
    const tickets = plan.blocks.flatMap((b) => ("tickets" in b ? [b.tickets] : []));
    expect(tickets).toEqual<PlanTickets[]>([
      {
        heading: "All Transactions",
        sectionBreak: 240,
        gapAfter: 4,
        columns: [
          { title: "Ticket No.", x: 33 },
          { title: "Date & Time", x: 74 },
          { title: "Adults/Children", x: 113 },
          { title: "Payment", x: 146 },
          { title: "Amount (₹)", x: 179 },
        ],
        bodySize: 8,
        countFields: ["adult_count", "child_count"],
        joiner: "+",
        currencySymbol: "₹",
        leaveOut: [sales.voids![0]!.ticket_id],
      },
    ]);
    // Between the day's table and the voids.
    const kinds = plan.blocks.map((b) => Object.keys(b)[0]);
    expect(kinds.indexOf("tickets")).toBeGreaterThan(kinds.indexOf("table"));
    expect(kinds.indexOf("tickets")).toBeLessThan(
      plan.blocks.findIndex((b) => "heading" in b && b.heading === "Voids"),
    );
  });

  it.each([
    [ALL_COUNTERS, undefined],
    ["G2", "G2"],
    [NO_CODE, ""],
  ])("asks the host for the tickets of counter %s", (counter, code) => {
    const plan = salesReportPlan({ ...report("members", false), counter }, NOW);
    const tickets = plan.blocks.flatMap((b) => ("tickets" in b ? [b.tickets] : []));
    expect(tickets[0]?.counter).toBe(code);
    expect("counter" in tickets[0]!).toBe(code !== undefined);
  });

  it("ends with the visitors per hour, when some ticket stands", async () => {
    const sales = report("adult_child", true);
    const tickets = [
      sale({ transaction_date: "2026-01-10T11:20:00+05:30", adult_count: 2, child_count: 1 }),
      sale({ transaction_date: "2026-01-10T11:50:00+05:30", adult_count: 1, child_count: 0 }),
      sale({ transaction_date: "2026-01-10T17:05:00+05:30", adult_count: 0, child_count: 3 }),
    ].map((t) => ({ ...t, member_count: (t.adult_count ?? 0) + (t.child_count ?? 0) }));
    const visitors = visitorsPerHour(tickets, "adult_child");
    const plan = salesReportPlan(sales, NOW, visitors);
    const last = plan.blocks.at(-1)!;
    expect(last).toHaveProperty("chart");
    const chart = (last as { chart: PlanChart }).chart;
    const hours = (persons: Record<number, number>) =>
      Array.from({ length: 24 }, (_, h) => persons[h] ?? 0);
    expect(chart).toEqual<PlanChart>({
      heading: "Visitors per Hour",
      sectionBreak: 200,
      caption: "Busiest hour: 11:00\u201312:00, 4 persons",
      axisTitle: "Hour of the day",
      scaleTop: 4,
      series: [
        { label: "Adults", colour: [59, 130, 246], persons: hours({ 11: 3 }) },
        { label: "Children", colour: [245, 158, 11], persons: hours({ 11: 1, 17: 3 }) },
      ],
    });
    expect(salesReportPlan(sales, NOW, null).blocks.some((b) => "chart" in b)).toBe(false);
  });

  it.each<{ mode: MemberMode; categories: PlanCountedChart["countFromTickets"]["categories"] }>([
    {
      mode: "members",
      categories: [{ label: "Members", countField: "member_count", colour: [59, 130, 246] }],
    },
    {
      mode: "adult_child",
      categories: [
        { label: "Adults", countField: "adult_count", colour: [59, 130, 246] },
        { label: "Children", countField: "child_count", colour: [245, 158, 11] },
      ],
    },
    {
      mode: "male_female_child",
      categories: [
        { label: "Males", countField: "male_count", colour: [59, 130, 246] },
        { label: "Females", countField: "female_count", colour: [245, 158, 11] },
        { label: "Children", countField: "child_count", colour: [16, 185, 129] },
      ],
    },
  ])(
    "asks the host to count the $mode visitors from the tickets it writes",
    ({ mode, categories }) => {
      const sales = report(mode, true);
      const plan = salesReportPlan(sales, NOW, COUNT_FROM_TICKETS);
      expect(plan.blocks.at(-1)).toEqual({
        chart: {
          heading: "Visitors per Hour",
          sectionBreak: 200,
          axisTitle: "Hour of the day",
          countFromTickets: {
            categories,
            // The colour the pages' chart gives the series after the categories.
            outside: {
              label: "Not by category",
              colour: [
                [245, 158, 11],
                [16, 185, 129],
                [148, 163, 184],
              ][categories.length - 1],
            },
          },
        },
      });
      // The rest of the plan is the one with no chart.
      expect(plan.blocks.slice(0, -1)).toEqual(salesReportPlan(sales, NOW, null).blocks);
    },
  );
});
