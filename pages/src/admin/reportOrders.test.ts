import { describe, expect, it } from "vitest";
import { summaryOfDays } from "../figures";
import { buildDeductions } from "../reports";
import type { Commission, Expense, TicketVoid } from "../store/types";
import { ALL_COUNTERS } from "../reports/counterFilter";
import type { PeriodRecords } from "./periodRecords";
import { exportRequest, hasEntriesFor } from "./reportOrders";

const summary = { ...summaryOfDays([]), total_transactions: 42 };
const commission = { id: "c", person_name: "Ravi", amount: 5 } as Commission;
const expense = { id: "e", description: "Tea", amount: 3 } as Expense;

const records = (over: Partial<PeriodRecords> = {}): PeriodRecords => ({
  choice: { period: "custom", from: "2026-01-10", to: "2026-01-12" },
  counter: ALL_COUNTERS,
  days: { fromDay: "2026-01-10", toDay: "2026-01-12" },
  totals: [],
  voids: [],
  summary,
  rows: [],
  commissions: [commission],
  expenses: [],
  deductions: buildDeductions([commission], [], summary),
  ledgerRows: [],
  storedTickets: 50,
  closes: [],
  reopens: [],
  ...over,
});

const NOW = new Date("2026-01-12T10:00:00Z");

describe("the documents the Reports tab asks for", () => {
  it("labels a custom range Custom, takes the edited symbol and counts the mode's tickets from the days", () => {
    const { order, source } = exportRequest(
      "sales",
      "pdf",
      records(),
      { currency_symbol: "$", member_mode: undefined as never },
      NOW,
    );
    expect(order).toMatchObject({
      document: "sales",
      format: "pdf",
      generatedAt: NOW.getTime(),
      report: { periodLabel: "Custom", currencySymbol: "$", memberMode: "members", summary },
    });
    expect(source).toEqual({ fromDay: "2026-01-10", toDay: "2026-01-12", total: 42 });
  });

  it("hands the period's voids to the sales report and reads their tickets' rows too", () => {
    const voided = { ticket_id: "t-9", ticket_number: "20260111-ZUVO-009" } as TicketVoid;
    const settings = { currency_symbol: "₹", member_mode: "members" as const };
    const { order, source } = exportRequest(
      "sales",
      "xlsx",
      records({ voids: [voided] }),
      settings,
    );
    expect(order).toMatchObject({ report: { voids: [voided] } });
    expect(source?.total).toBe(43);
  });

  it("names one counter on its sales report and asks for its tickets alone", () => {
    const settings = { currency_symbol: "₹", member_mode: "members" as const };
    const voided = { ticket_id: "t-9", ticket_number: "20260111-ZUVO-G2-009" } as TicketVoid;
    const one = records({ counter: "G2", voids: [voided] });
    const { order, source } = exportRequest("sales", "pdf", one, settings, NOW);
    expect(order).toMatchObject({
      report: { periodLabel: "Custom · Counter G2", counter: "G2", voids: [voided] },
    });
    expect(source?.total).toBe(43);
    // The ledger names no counter: it is the venue's whoever asks.
    expect(exportRequest("ledger", "pdf", one, settings, NOW).order).toMatchObject({
      periodLabel: "Custom",
    });
    expect(exportRequest("sales", "pdf", records(), settings, NOW).order).toMatchObject({
      report: { periodLabel: "Custom", counter: ALL_COUNTERS },
    });
  });

  it("hands the period's entries to the ledger and the expenses documents", () => {
    const settings = { currency_symbol: "₹", member_mode: "adult_child" as const };
    const picked = records({ choice: { period: "year", from: "", to: "" }, expenses: [expense] });
    expect(exportRequest("ledger", "xlsx", picked, settings, NOW)).toMatchObject({
      order: { document: "ledger", commissions: [commission], periodLabel: "This Year" },
      source: null,
    });
    expect(exportRequest("expenses", "pdf", picked, settings, NOW).order).toMatchObject({
      document: "expenses",
      expenses: [expense],
      currencySymbol: "₹",
    });
  });

  it("has something to export only when the period holds it", () => {
    const none = records({ summary: summaryOfDays([]), commissions: [] });
    expect(["sales", "ledger", "expenses"].map((g) => hasEntriesFor(g as never, none))).toEqual([
      false,
      false,
      false,
    ]);
    expect(hasEntriesFor("sales", records())).toBe(true);
    expect(hasEntriesFor("ledger", records())).toBe(true);
    expect(hasEntriesFor("sales", null)).toBe(false);
  });
});
