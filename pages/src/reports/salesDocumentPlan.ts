// The ticket sales report as a plan: the desktop host writes it whole, every text as it is (the
// host's fonts hold every script and the ₹ sign), and the period's tickets as one "tickets"
// block that the host reads, opens and lays out itself, a batch at a time
// (host/core/documents/document_plan.hpp). The visitors per hour come last as a "chart" block:
// either with figures counted by the pages, or naming the categories for the host to count from
// the tickets it writes, so the host's document reads the period once. A plain browser prints
// the same plan as a page (salesPage.ts), its tickets and chart filled in by the pages.

import { countingMode } from "../store/countingModes";
import { ALL_COUNTERS, NO_CODE, type CounterFilter } from "./counterFilter";
import { voidReasonText } from "../store/voidReasons";
import type { DocumentPlan, PlanBlock } from "./documentPlan";
import { scaleTop } from "./hourScale";
import { seriesRgb } from "./hourColours";
import { memberCountLines } from "../figures/periodFigures";
import { dayLabel, type SalesReport, voidedByText } from "./salesReport";
import { counted, formatDateTime, formatMoney, formatSignedMoney, generatedLine } from "./text";
import type { MemberMode } from "../store/types";
import { busiestHourText, OUTSIDE_CATEGORIES, type VisitorsPerHour } from "./visitorsPerHour";

/** The tickets block's counter: none for every counter's tickets. */
function planCounter(counter: CounterFilter | undefined): Pick<PlanTickets, "counter"> {
  if (counter === undefined || counter === ALL_COUNTERS) return {};
  return { counter: counter === NO_CODE ? "" : counter };
}

/** The lowest the chart's heading may start on a page (mm): heading and chart end above the foot. */
const LAST_CHART_TOP = 200;

/** The block that stands for the period's tickets; the host writes their rows. */
export interface PlanTickets {
  heading: string;
  sectionBreak: number;
  gapAfter: number;
  columns: { title: string; x: number }[];
  bodySize: number;
  /** The tickets' count fields in the counting mode's order. */
  countFields: string[];
  joiner: string;
  currencySymbol: string;
  /** The ids of voided tickets, left out of the list. */
  leaveOut: string[];
  /**
   * Only the tickets whose numbers carry this counter code ("": those that carry none); every
   * ticket when left out.
   */
  counter?: string;
}

/** The visitors-per-hour chart: stacked bars of persons per hour, one series per category. */
export interface PlanChart {
  heading: string;
  /** A new page when the heading would start below this (mm), so the chart ends above the foot. */
  sectionBreak: number;
  /** The busiest hour in words, beside the legend. */
  caption: string;
  axisTitle: string;
  /** The persons at the top of the scale, a whole number of steps for its grid lines. */
  scaleTop: number;
  series: { label: string; colour: readonly [number, number, number]; persons: number[] }[];
}

/** The visitors-per-hour chart the host counts from the tickets it writes, by these categories. */
export interface PlanCountedChart {
  heading: string;
  sectionBreak: number;
  axisTitle: string;
  countFromTickets: {
    /** The counting mode's categories in counting order, each with its series' colour. */
    categories: {
      label: string;
      countField: string;
      colour: readonly [number, number, number];
    }[];
    /** The series of the persons no category counts, drawn only when there are some. */
    outside: { label: string; colour: readonly [number, number, number] };
  };
}

/** A plan whose tickets the host reads itself. */
export interface SalesDocumentPlan extends Omit<DocumentPlan, "blocks"> {
  blocks: (
    PlanBlock | { tickets: PlanTickets } | { chart: PlanChart } | { chart: PlanCountedChart }
  )[];
}

/** Asks the host to count the visitors per hour from the tickets it writes. */
export const COUNT_FROM_TICKETS = "countFromTickets";

/** The chart block of the period's visitors. */
export function visitorsChart(visitors: VisitorsPerHour): PlanChart {
  return {
    heading: "Visitors per Hour",
    sectionBreak: LAST_CHART_TOP,
    caption: busiestHourText(visitors),
    axisTitle: "Hour of the day",
    scaleTop: scaleTop(Math.max(0, ...visitors.totals)),
    series: visitors.series.map((s, i) => ({
      label: s.label,
      colour: seriesRgb(i),
      persons: [...s.persons],
    })),
  };
}

/** The chart block of the mode's categories, with the colours the pages' chart gives them. */
export function countedVisitorsChart(memberMode: MemberMode): PlanCountedChart {
  const categories = countingMode(memberMode).categories.map((c, i) => ({
    label: c.plural,
    countField: c.countField,
    colour: seriesRgb(i),
  }));
  return {
    heading: "Visitors per Hour",
    sectionBreak: LAST_CHART_TOP,
    axisTitle: "Hour of the day",
    countFromTickets: {
      categories,
      outside: { label: OUTSIDE_CATEGORIES, colour: seriesRgb(categories.length) },
    },
  };
}

/**
 * The sales report's plan; `visitors` counts the period's standing tickets, null when there are
 * none (no chart then), or COUNT_FROM_TICKETS for the host to count them as it writes them (it
 * leaves the chart out when no ticket stands).
 */
export function salesReportPlan(
  report: SalesReport,
  now: Date = new Date(),
  visitors: VisitorsPerHour | typeof COUNT_FROM_TICKETS | null = null,
): SalesDocumentPlan {
  const { summary, rows, periodLabel, currencySymbol: sym, deductions, memberMode } = report;
  const money = (amount: number) => formatMoney(amount, sym);
  const blocks: SalesDocumentPlan["blocks"] = [
    { heading: "Summary" },
    { summary: ["Total Transactions", String(summary.total_transactions)] },
  ];
  for (const [label, value] of memberCountLines(summary, memberMode)) {
    blocks.push({ summary: [label, String(value)] });
  }
  blocks.push(
    { summary: ["Total Revenue", money(summary.total_revenue)] },
    {
      summary: [
        `Cash (${counted(summary.cash_count, "ticket", "tickets")})`,
        money(summary.cash_revenue),
      ],
    },
    {
      summary: [
        `UPI  (${counted(summary.upi_count, "ticket", "tickets")})`,
        money(summary.upi_revenue),
      ],
    },
  );
  const { commissions, expenses } = deductions;
  if (deductions.totalCommissions > 0 || deductions.totalExpenses > 0) {
    blocks.push(
      {
        summary: [
          `Commission (${counted(commissions.length, "entry", "entries")})`,
          "-" + money(deductions.totalCommissions),
        ],
      },
      {
        summary: [
          `Expenses   (${counted(expenses.length, "entry", "entries")})`,
          "-" + money(deductions.totalExpenses),
        ],
      },
      { summary: ["Net Revenue", money(deductions.netRevenue)] },
    );
  }
  blocks.push({ gap: 6 });

  if (rows.length > 0) {
    blocks.push(
      { heading: rows.length === 1 ? "Day Summary" : "Daily Analysis" },
      {
        table: {
          columns: [
            { title: "Date", x: 37 },
            { title: "Tickets", x: 82 },
            { title: "Members", x: 128 },
            { title: `Revenue (${sym})`, x: 173 },
          ],
          bodySize: 8.5,
          rows: rows.map((r) => [r.label, String(r.count), String(r.members), money(r.revenue)]),
        },
      },
      { gap: 6 },
    );
  }

  const mode = countingMode(memberMode);
  const voids = report.voids ?? [];
  blocks.push({
    tickets: {
      heading: "All Transactions",
      sectionBreak: 240,
      gapAfter: 4,
      columns: [
        { title: "Ticket No.", x: 33 },
        { title: "Date & Time", x: 74 },
        { title: mode.countColumn.title, x: 113 },
        { title: "Payment", x: 146 },
        { title: `Amount (${sym})`, x: 179 },
      ],
      bodySize: 8,
      countFields: mode.categories.map((c) => c.countField),
      joiner: mode.countColumn.joiner,
      currencySymbol: sym,
      leaveOut: voids.map((v) => v.ticket_id),
      ...planCounter(report.counter),
    },
  });

  if (voids.length > 0) {
    blocks.push(
      { sectionBreak: 240 },
      { heading: "Voids" },
      {
        table: {
          columns: [
            { title: "Ticket No.", x: 30 },
            { title: "Voided at", x: 68 },
            { title: `Amount (${sym})`, x: 98 },
            { title: "Reason", x: 140 },
            { title: "Who", x: 180 },
          ],
          bodySize: 8,
          rows: voids.map((v) => [
            v.ticket_number,
            formatDateTime(v.created_at),
            money(v.amount),
            voidReasonText(v),
            voidedByText(v),
          ]),
        },
      },
      { gap: 12 },
    );
  }

  const closes = report.closes ?? [];
  if (closes.length > 0) {
    blocks.push(
      { sectionBreak: 240 },
      { heading: "Day Closes" },
      {
        table: {
          columns: [
            { title: "Day", x: 26 },
            { title: "Closed at", x: 62 },
            { title: `Expected (${sym})`, x: 102 },
            { title: `Counted (${sym})`, x: 130 },
            { title: `Difference (${sym})`, x: 160 },
            { title: `Float left (${sym})`, x: 188 },
          ],
          bodySize: 8,
          rows: closes.map((c) => [
            dayLabel(c.day),
            formatDateTime(c.created_at) + (c.reopened ? " (reopened)" : ""),
            money(c.expected),
            money(c.counted),
            formatSignedMoney(c.difference, sym),
            money(c.float_left),
          ]),
        },
      },
      { gap: 12 },
    );
  }

  if (commissions.length > 0) {
    blocks.push(
      { sectionBreak: 240 },
      { heading: "Commissions" },
      {
        table: {
          columns: [
            { title: "Person", x: 30 },
            { title: "Phone", x: 85 },
            { title: "Date", x: 140 },
            { title: `Amount (${sym})`, x: 183 },
          ],
          bodySize: 8,
          rows: commissions.map((c) => [c.person_name, c.phone, c.date, money(c.amount)]),
        },
      },
      { total: ["Total Commission", money(deductions.totalCommissions)] },
      { gap: 12 },
    );
  }

  if (expenses.length > 0) {
    blocks.push(
      { sectionBreak: 230 },
      { heading: "Expenses" },
      {
        table: {
          columns: [
            { title: "Description", x: 37 },
            { title: "Category", x: 82 },
            { title: "Date", x: 128 },
            { title: `Amount (${sym})`, x: 173 },
          ],
          bodySize: 8,
          rows: expenses.map((e) => [e.description, e.category || "-", e.date, money(e.amount)]),
        },
      },
      { total: ["Total Expenses", money(deductions.totalExpenses)] },
      { gap: 12 },
    );
  }
  if (visitors === COUNT_FROM_TICKETS) blocks.push({ chart: countedVisitorsChart(memberMode) });
  else if (visitors) blocks.push({ chart: visitorsChart(visitors) });
  return { title: "Ticket Sales Report", periodLabel, generatedLine: generatedLine(now), blocks };
}
