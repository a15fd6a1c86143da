import { describe, expect, it } from "vitest";
import { useIndiaClock } from "../testing/indiaClock"; // first: later imports load in India time
import { buildCommissionLedgerXlsx } from "./ledgerXlsx";
import { commission } from "../testing/reportFixtures";
import { readWorkbook } from "../testing/reportReadBack";

const NOW = new Date("2026-01-12T09:00:00+05:30");
useIndiaClock(NOW);

describe("commission ledger workbook", () => {
  it("has the Ledger and All Entries sheets with rounded amounts and text kept as typed", async () => {
    const commissions = [
      commission({
        person_name: "RAVI 😀",
        phone: "98450 11111",
        amount: 100.004,
        date: "2026-01-12",
        notes: "=1+1",
      }),
      commission({ person_name: "Asha", phone: "70000 33333", amount: 150.5, date: "2026-01-11" }),
      commission({
        person_name: "ravi 😀",
        phone: "80000 22222",
        amount: 60.2549,
        date: "2026-01-10",
      }),
    ];
    const sheets = await readWorkbook(
      await buildCommissionLedgerXlsx(commissions, "This Week", "₹"),
    );
    expect(sheets.map((s) => s.name)).toEqual(["Ledger", "All Entries"]);
    expect(sheets[0]!.rows).toEqual([
      ["Commission Ledger"],
      ["Period: This Week"],
      ["Generated: " + NOW.toLocaleString()],
      [],
      ["Person", "Phone", "Entries", "Total (Rs.)"],
      ["RAVI 😀", "98450 11111", 2, 160.26],
      ["Asha", "70000 33333", 1, 150.5],
      [],
      ["Grand Total", "", "", 310.76],
    ]);
    expect(sheets[1]!.rows).toEqual([
      ["Person", "Phone", "Date", "Notes", "Amount (Rs.)"],
      ["RAVI 😀", "98450 11111", "2026-01-12", "=1+1", 100],
      ["Asha", "70000 33333", "2026-01-11", "", 150.5],
      ["ravi 😀", "80000 22222", "2026-01-10", "", 60.25],
      [],
      ["Total", "", "", "", 310.76],
    ]);
    expect(sheets.flatMap((s) => s.oddCells)).toEqual([]);
  });

  it("keeps both sheets for a period without commissions", async () => {
    const sheets = await readWorkbook(await buildCommissionLedgerXlsx([], "Today", "$"));
    expect(sheets.map((s) => [s.name, s.rows.at(-1)])).toEqual([
      ["Ledger", ["Grand Total", "", "", 0]],
      ["All Entries", ["Total", "", "", "", 0]],
    ]);
  });
});
