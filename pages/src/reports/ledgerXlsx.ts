// The commission ledger as a workbook.

import type { Commission } from "../store/types";
import { commissionEntryRows } from "./entryRows";
import { ledger, sumAmounts } from "./ledger";
import { saveXlsx } from "./saveDocument";
import { generatedText, pdfSafeText, roundMoney } from "./text";
import { buildWorkbook } from "./workbook";

export async function buildCommissionLedgerXlsx(
  commissions: readonly Commission[],
  periodLabel: string,
  currencySymbol: string,
  now: Date = new Date(),
): Promise<Uint8Array> {
  const sym = pdfSafeText(currencySymbol);
  const total = roundMoney(sumAmounts(commissions));
  return buildWorkbook([
    {
      name: "Ledger",
      rows: [
        ["Commission Ledger"],
        ["Period: " + periodLabel],
        [generatedText(now)],
        [],
        ["Person", "Phone", "Entries", `Total (${sym})`],
        ...ledger(commissions).map((r) => [r.name, r.phone, r.entries.length, roundMoney(r.total)]),
        [],
        ["Grand Total", "", "", total],
      ],
    },
    {
      name: "All Entries",
      rows: [...commissionEntryRows(commissions, sym), [], ["Total", "", "", "", total]],
    },
  ]);
}

/** Builds the commission ledger workbook and saves it as "commission-ledger-" + local date. */
export async function exportCommissionLedgerXlsx(
  commissions: readonly Commission[],
  periodLabel: string,
  currencySymbol: string,
): Promise<void> {
  await saveXlsx(
    await buildCommissionLedgerXlsx(commissions, periodLabel, currencySymbol),
    "commission-ledger-",
  );
}
