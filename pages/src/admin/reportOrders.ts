// The documents the Reports tab exports, described for the report job: the period's
// label (a custom range is "Custom", without its dates), the currency symbol and the
// counting mode of the settings as edited, and where the sales report's tickets lie.

import { reportedCloses } from "../reports/salesReport";
import {
  periodLabel,
  type DocumentFormat,
  type DocumentOrder,
  type TicketSource,
} from "../reports";
import { ALL_COUNTERS, counterLabel } from "../reports/counterFilter";
import { counterMode } from "../store/countingModes";
import type { Settings } from "../store/types";
import type { PeriodRecords } from "./periodRecords";

export type ExportGroup = "sales" | "ledger" | "expenses";

export interface ExportRequest {
  order: DocumentOrder;
  /** The sales report's tickets; null for the documents of entries. */
  source: TicketSource | null;
}

type ShownSettings = Pick<Settings, "currency_symbol" | "member_mode">;

export function exportRequest(
  group: ExportGroup,
  format: DocumentFormat,
  records: PeriodRecords,
  settings: ShownSettings,
  now: Date = new Date(),
): ExportRequest {
  const common = { format, generatedAt: now.getTime() };
  // One counter's documents say whose they are; the commissions and expenses are the venue's.
  const label = periodLabel(records.choice.period);
  const salesLabel =
    records.counter === ALL_COUNTERS ? label : `${label} · ${counterLabel(records.counter)}`;
  const currencySymbol = settings.currency_symbol;
  switch (group) {
    case "sales":
      return {
        order: {
          ...common,
          document: "sales",
          report: {
            summary: records.summary,
            rows: records.rows,
            periodLabel: salesLabel,
            currencySymbol,
            deductions: records.deductions,
            memberMode: counterMode(settings),
            voids: records.voids,
            closes: reportedCloses(records.closes, records.reopens),
            counter: records.counter,
          },
        },
        // The voided tickets' rows are read too, to be left out of the list.
        source: records.days
          ? { ...records.days, total: records.summary.total_transactions + records.voids.length }
          : null,
      };
    case "ledger":
      return {
        order: {
          ...common,
          document: "ledger",
          commissions: records.commissions,
          periodLabel: label,
          currencySymbol,
        },
        source: null,
      };
    case "expenses":
      return {
        order: {
          ...common,
          document: "expenses",
          expenses: records.expenses,
          periodLabel: label,
          currencySymbol,
        },
        source: null,
      };
  }
}

/** Whether the group has anything to export in the period. */
export function hasEntriesFor(group: ExportGroup, records: PeriodRecords | null): boolean {
  if (!records) return false;
  if (group === "sales") return records.summary.total_transactions > 0;
  return (group === "ledger" ? records.commissions : records.expenses).length > 0;
}
