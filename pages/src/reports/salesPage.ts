// The ticket sales report as a page a plain browser prints: the sales plan the desktop host
// lays out, its tickets' block filled with the rows the pages read, and its chart drawn from
// the visitors per hour the pages count while they read them.

import type { PlanBlock } from "./documentPlan";
import type { PageBlock, PagePlan } from "./planHtml";
import { type SalesDocumentPlan, salesReportPlan } from "./salesDocumentPlan";
import { type SalesReport, standingOf, type TicketBatches, type WriteOptions } from "./salesReport";
import { ticketCells } from "./ticketCells";
import { VisitorsTally, type VisitorsPerHour } from "./visitorsPerHour";

const VISITORS_HEADING = "Visitors per Hour";

type SalesBlock = SalesDocumentPlan["blocks"][number];

function pageBlocks(
  block: SalesBlock,
  tickets: readonly string[][],
  visitors: VisitorsPerHour | null,
): PageBlock[] {
  if ("tickets" in block) {
    // The section starts with its first ticket, so a report without any has none.
    if (tickets.length === 0) return [];
    const { heading, sectionBreak, gapAfter, columns, bodySize } = block.tickets;
    return [
      { sectionBreak },
      { heading },
      { table: { columns, bodySize, rows: [...tickets] } },
      { gap: gapAfter },
    ];
  }
  if ("chart" in block) {
    return visitors ? [{ heading: block.chart.heading || VISITORS_HEADING }, { visitors }] : [];
  }
  return [block satisfies PlanBlock];
}

/**
 * The sales plan as a page: `tickets` are the standing tickets' rows in list order, `visitors`
 * their persons per hour (null when none stands: no chart then). Where the plan places no chart,
 * it comes last, as it needs every ticket.
 */
export function salesPagePlan(
  plan: SalesDocumentPlan,
  tickets: readonly string[][],
  visitors: VisitorsPerHour | null,
): PagePlan {
  const blocks = plan.blocks.flatMap((block) => pageBlocks(block, tickets, visitors));
  if (visitors && !plan.blocks.some((block) => "chart" in block)) {
    blocks.push({ heading: VISITORS_HEADING }, { visitors });
  }
  return { ...plan, blocks };
}

/** The sales report's page, its tickets read from `batches` as they come. */
export async function salesPage(
  report: SalesReport,
  batches: TicketBatches,
  { now = new Date(), onTickets }: WriteOptions = {},
): Promise<PagePlan> {
  const voided = new Set((report.voids ?? []).map((v) => v.ticket_id));
  const tally = new VisitorsTally(report.memberMode, voided);
  const rows: string[][] = [];
  let read = 0;
  for await (const batch of batches) {
    read += batch.length;
    const standing = standingOf(batch, voided);
    tally.add(standing);
    for (const t of standing) rows.push(ticketCells(t, report.memberMode, report.currencySymbol));
    onTickets?.(read);
  }
  const visitors = rows.length > 0 ? tally.result() : null;
  return salesPagePlan(salesReportPlan(report, now), rows, visitors);
}
