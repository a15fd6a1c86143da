// The commission ledger as a PDF document.

import type { Commission } from "../store/types";
import { type DocumentPlan, layOutPlan, type PlanBlock } from "./documentPlan";
import { ledger, sumAmounts } from "./ledger";
import { PdfReport } from "./pdfReport";
import { savePlannedPdf } from "./saveDocument";
import { formatMoney, generatedLine } from "./text";

/** The commission ledger as a plan: the per-person summary, then every entry. */
export function commissionLedgerPlan(
  commissions: readonly Commission[],
  periodLabel: string,
  currencySymbol: string,
  now: Date = new Date(),
): DocumentPlan {
  const sym = currencySymbol;
  const money = (amount: number) => formatMoney(amount, sym);
  const rows = ledger(commissions);
  const total = sumAmounts(commissions);
  const blocks: PlanBlock[] = [
    { heading: "Per-Person Summary" },
    {
      table: {
        columns: [
          { title: "Person", x: 35 },
          { title: "Phone", x: 90 },
          { title: "Entries", x: 135 },
          { title: `Total (${sym})`, x: 178 },
        ],
        bodySize: 8.5,
        rows: rows.map((r) => [r.name, r.phone, String(r.entries.length), money(r.total)]),
      },
    },
    { total: ["Grand Total", money(total)] },
    { gap: 14 },
  ];
  if (commissions.length > 0) {
    blocks.push(
      { sectionBreak: 240 },
      { heading: "All Commission Entries" },
      {
        table: {
          columns: [
            { title: "Person", x: 30 },
            { title: "Phone", x: 75 },
            { title: "Date", x: 120 },
            { title: "Notes", x: 155 },
            { title: `Amount (${sym})`, x: 186 },
          ],
          bodySize: 8,
          rows: commissions.map((c) => [
            c.person_name,
            c.phone,
            c.date,
            c.notes || "-",
            money(c.amount),
          ]),
        },
      },
      { total: ["Total Commission", money(total)] },
    );
  }
  return { title: "Commission Ledger", periodLabel, generatedLine: generatedLine(now), blocks };
}

export async function composeCommissionLedgerPdf(
  commissions: readonly Commission[],
  periodLabel: string,
  currencySymbol: string,
  now: Date = new Date(),
): Promise<PdfReport> {
  const pdf = await PdfReport.create();
  layOutPlan(pdf, commissionLedgerPlan(commissions, periodLabel, currencySymbol, now));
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
  await savePlannedPdf(
    commissionLedgerPlan(commissions, periodLabel, currencySymbol),
    "commission-ledger-",
  );
}
