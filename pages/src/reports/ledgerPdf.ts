// The commission ledger as a PDF document.

import type { Commission } from "../store/types";
import { ledger, sumAmounts } from "./ledger";
import { PdfReport } from "./pdfReport";
import { savePdf } from "./saveDocument";
import { formatMoney, pdfSafeText } from "./text";

export async function composeCommissionLedgerPdf(
  commissions: readonly Commission[],
  periodLabel: string,
  currencySymbol: string,
  now: Date = new Date(),
): Promise<PdfReport> {
  const sym = pdfSafeText(currencySymbol);
  const money = (amount: number) => formatMoney(amount, sym);
  const rows = ledger(commissions);
  const total = sumAmounts(commissions);
  const pdf = await PdfReport.create();
  pdf.titleBlock("Commission Ledger", periodLabel, now);

  pdf.heading("Per-Person Summary");
  pdf.table(
    [
      { title: "Person", x: 35 },
      { title: "Phone", x: 90 },
      { title: "Entries", x: 135 },
      { title: `Total (${sym})`, x: 178 },
    ],
    8.5,
    rows.map((r) => [r.name, r.phone, String(r.entries.length), money(r.total)].map(pdfSafeText)),
  );
  pdf.totalBar("Grand Total", money(total));
  pdf.y += 14;

  if (commissions.length > 0) {
    pdf.sectionBreak(240);
    pdf.heading("All Commission Entries");
    pdf.table(
      [
        { title: "Person", x: 30 },
        { title: "Phone", x: 75 },
        { title: "Date", x: 120 },
        { title: "Notes", x: 155 },
        { title: `Amount (${sym})`, x: 186 },
      ],
      8,
      commissions.map((c) =>
        [c.person_name, c.phone, c.date, c.notes || "-", money(c.amount)].map(pdfSafeText),
      ),
    );
    pdf.totalBar("Total Commission", money(total));
  }
  return pdf;
}

/** The commission ledger's PDF bytes. */
export async function buildCommissionLedgerPdf(
  ...args: Parameters<typeof composeCommissionLedgerPdf>
): Promise<Uint8Array> {
  return (await composeCommissionLedgerPdf(...args)).bytes();
}

/** Builds the commission ledger PDF and saves it as "commission-ledger-" + local date. */
export async function exportCommissionLedgerPdf(
  commissions: readonly Commission[],
  periodLabel: string,
  currencySymbol: string,
): Promise<void> {
  await savePdf(
    await composeCommissionLedgerPdf(commissions, periodLabel, currencySymbol),
    "commission-ledger-",
  );
}
