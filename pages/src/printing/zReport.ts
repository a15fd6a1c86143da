// The Z report: the close of a day as one self-contained HTML document for the ticket
// printer's 2-inch roll, built from the stored close alone, so a print made later reads
// exactly as the day was counted. Plain black text: a receipt printer has no grey.

import { countingMode, type CountField } from "../store/countingModes";
import type { CloseFigures, DayClose, Settings } from "../store/types";
import { DRAWER_PIECES } from "../figures/drawer";
import { dayLabel } from "../reports/salesReport";
import { formatMoney, formatSignedMoney } from "../reports/text";
import { escapeHtml, stripCssSpecials } from "./ticketDocument";
import { ticketDateTime } from "./ticketPrintData";

const FIGURE_OF: Record<CountField, keyof CloseFigures> = {
  member_count: "members",
  adult_count: "adults",
  child_count: "children",
  male_count: "males",
  female_count: "females",
};

const Z_STYLE = `*{box-sizing:border-box;margin:0;padding:0}
body{font-family:FONT;color:#000;background:#fff;display:flex;justify-content:center;padding:20px}
.z{width:300px;font-size:12px;line-height:1.35}
h1{font-size:18px;text-align:center;letter-spacing:.1em}
.venue{text-align:center;font-size:12px;font-weight:700}
.sec{border-top:1px dashed #000;margin-top:6px;padding-top:4px}
.sec h2{font-size:11px;text-transform:uppercase;letter-spacing:.06em;margin-bottom:2px}
.r{display:flex;justify-content:space-between;gap:8px}
.r b{font-weight:800}
.big{font-size:14px;font-weight:800}
.sign{margin-top:18px;border-top:1px solid #000;padding-top:2px;font-size:10px;text-align:center}
@media print{
html,body{width:2in;margin:0;display:block}
body{padding:1mm}
.z{width:100%;font-size:7.5pt}
h1{font-size:11pt}
.venue{font-size:7.5pt}
.sec h2{font-size:7pt}
.big{font-size:9pt}
.sign{font-size:6.5pt}
}
@page{size:2in auto;margin:0}`;

export function buildZReportDocument(close: DayClose, settings: Settings): string {
  const symbol = settings.currency_symbol;
  const money = (n: number) => escapeHtml(formatMoney(n, symbol));
  const f = close.figures;
  const row = (label: string, value: string, strong = false) =>
    `<div class="r${strong ? " big" : ""}"><span>${escapeHtml(label)}</span><span>${value}</span></div>`;
  const section = (title: string, rows: string[]) =>
    `<div class="sec"><h2>${escapeHtml(title)}</h2>${rows.join("")}</div>`;
  const closedAt = ticketDateTime(new Date(close.created_at));

  const categories = countingMode(f.member_mode).categories.map((c) =>
    row(c.title, String(f[FIGURE_OF[c.countField]])),
  );
  const pieces = DRAWER_PIECES.filter((p) => (close.counts[p.key] ?? 0) > 0).map((p) => {
    const n = close.counts[p.key] ?? 0;
    return row(
      `${p.kind === "note" ? "Note" : "Coin"} ${symbol}${p.value} × ${n}`,
      money(n * p.value),
    );
  });

  const body = [
    `<h1>Z REPORT</h1>`,
    `<div class="venue">${escapeHtml(settings.header_title)}</div>`,
    section("Day", [
      row("Day", escapeHtml(dayLabel(close.day))),
      row("Closed", escapeHtml(`${closedAt.date} ${closedAt.time}`)),
      row("Counter", escapeHtml(close.counter)),
    ]),
    section("Tickets", [row("Tickets", String(f.tickets)), row("Persons", String(f.persons))]),
    section("Persons by category", categories),
    section("Payments", [
      row(`Cash (${f.cash_tickets})`, money(f.cash_revenue)),
      row(`UPI (${f.upi_tickets})`, money(f.upi_revenue)),
      row("Total", money(f.cash_revenue + f.upi_revenue), true),
    ]),
    section("Voids and reprints", [
      row(`Voided tickets (${f.voided_tickets})`, money(f.voided_amount)),
      row("Voided cash", money(f.voided_cash)),
      row("Reprints", String(f.reprints)),
    ]),
    section("Paid out", [
      row("Commissions", money(f.commissions)),
      row("of which from the drawer", money(f.commissions_from_drawer)),
      row("Expenses", money(f.expenses)),
      row("of which from the drawer", money(f.expenses_from_drawer)),
    ]),
    section("Cash drawer", [
      row("Opening float", money(close.opening_float)),
      row("Cash tickets", money(f.cash_sold)),
      row("Expected", money(close.expected), true),
      row("Counted", money(close.counted), true),
      row("Difference", escapeHtml(formatSignedMoney(close.difference, symbol)), true),
      row("Float left for tomorrow", money(close.float_left)),
    ]),
    section("Cash count", pieces.length > 0 ? pieces : [row("Nothing counted", "")]),
    `<div class="sign">Counted and signed</div>`,
  ].join("");

  const font = stripCssSpecials(settings.font_family);
  return (
    `<!DOCTYPE html><html><head><meta charset="utf-8"><title>Z report ${escapeHtml(close.day)}</title>` +
    `<style>${Z_STYLE.replace("FONT", font)}</style></head><body><div class="z">${body}</div></body></html>`
  );
}
