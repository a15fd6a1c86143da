import { afterEach, expect, it, vi } from "vitest";
import { buildExpensesReportXlsx } from "./expensesXlsx";
import { buildDeductions } from "./ledger";
import { buildCommissionLedgerXlsx } from "./ledgerXlsx";
import { summarise } from "../figures/periodFigures";
import { buildSalesReportXlsx } from "./salesXlsx";
import { readWorkbook } from "../testing/reportReadBack";

afterEach(() => vi.restoreAllMocks());

const noSales = summarise([]);

it.each([
  [
    "ticket sales",
    () =>
      buildSalesReportXlsx(
        [],
        noSales,
        [],
        "Today",
        "₹",
        buildDeductions([], [], noSales),
        "members",
      ),
  ],
  ["commission ledger", () => buildCommissionLedgerXlsx([], "Today", "₹")],
  ["expenses", () => buildExpensesReportXlsx([], "Today", "₹")],
])(
  "the %s workbook writes the Generated line in the platform's own format, narrow spaces kept",
  async (_, build) => {
    // Newer locale data puts a narrow no-break space before AM/PM.
    vi.spyOn(Date.prototype, "toLocaleString").mockReturnValue("15/12/2026, 5:11:22\u202FAM");
    const [first] = await readWorkbook(await build());
    expect(first!.rows[2]).toEqual(["Generated: 15/12/2026, 5:11:22\u202FAM"]);
  },
);
