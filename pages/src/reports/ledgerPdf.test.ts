import { describe, expect, it } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import { buildCommissionLedgerPdf } from "./ledgerPdf";
import { commission } from "../testing/reportFixtures";
import { pdfPages, squeezedLines } from "../testing/reportReadBack";
import { section } from "../testing/reportSections";

useIndiaClock(new Date("2026-01-12T09:00:00+05:30"));

// Newest first, as the store keeps them.
const commissions = [
  commission({
    person_name: "RAVI 😀",
    phone: "98450 11111",
    amount: 100,
    date: "2026-01-12",
    notes: "Bus of 40",
  }),
  commission({
    person_name: "Asha",
    phone: "70000 33333",
    amount: 150.5,
    date: "2026-01-11",
    notes: null,
  }),
  commission({
    person_name: "ravi 😀",
    phone: "80000 22222",
    amount: 60.25,
    date: "2026-01-10",
    notes: "",
  }),
];

describe("commission ledger PDF", () => {
  it("prints the per-person summary and every entry with its notes", async () => {
    const pages = pdfPages(await buildCommissionLedgerPdf(commissions, "This Week", "₹"));
    expect(pages).toHaveLength(1);
    const lines = squeezedLines(pages[0]!);
    expect(lines.slice(0, 2)).toEqual(["Commission Ledger", "Period: This Week"]);
    expect(section(lines, "Per-Person Summary", "All Commission Entries")).toEqual([
      "Person | Phone | Entries | Total (Rs.)",
      "RAVI ?? | 98450 11111 | 2 | Rs.160.25",
      "Asha | 70000 33333 | 1 | Rs.150.50",
      "Grand Total | Rs.310.75",
    ]);
    expect(section(lines, "All Commission Entries")).toEqual([
      "Person | Phone | Date | Notes | Amount (Rs.)",
      "RAVI ?? | 98450 11111 | 2026-01-12 | Bus of 40 | Rs.100.00",
      "Asha | 70000 33333 | 2026-01-11 | - | Rs.150.50",
      "ravi ?? | 80000 22222 | 2026-01-10 | - | Rs.60.25",
      "Total Commission | Rs.310.75",
    ]);
  });

  it("prints an empty summary with a zero total and no entry table when there are no commissions", async () => {
    const lines = squeezedLines(pdfPages(await buildCommissionLedgerPdf([], "Today", "$"))[0]!);
    expect(section(lines, "Per-Person Summary")).toEqual([
      "Person | Phone | Entries | Total ($)",
      "Grand Total | $0.00",
    ]);
  });

  it("moves the entry table to a new page when the summary fills the first", async () => {
    // 30 persons leave the cursor past 240 mm after the summary table.
    const many = Array.from({ length: 30 }, (_, i) =>
      commission({ person_name: `Agent ${i + 1}`, amount: 100 - i }),
    );
    const pages = pdfPages(await buildCommissionLedgerPdf(many, "This Month", "₹")).map(
      squeezedLines,
    );
    expect(pages[0]).toContain("Grand Total | Rs.2565.00");
    expect(pages[0]).not.toContain("All Commission Entries");
    expect(pages[1]![0]).toBe("All Commission Entries");
  });
});
