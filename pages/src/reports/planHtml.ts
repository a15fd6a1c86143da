// A report's plan as an HTML page on A4, for a plain browser to print (and save as PDF) with
// its own engine, which shapes every Indian script and has the ₹ sign: the text goes in as
// typed, never through the standard PDF font's pdfSafeText. The layout follows layOutPlan's.

import type { DocumentPlan, PlanBlock, PlanTable } from "./documentPlan";
import { HOUR_CHART_STYLE, hourChartHtml } from "./hourChartSvg";
import { htmlText } from "./htmlText";
import type { VisitorsPerHour } from "./visitorsPerHour";

/** A block of a printed page: one of the plan's, or the visitors per hour the pages counted. */
export type PageBlock = PlanBlock | { visitors: VisitorsPerHour };

/** A plan as a printed page lays it out. */
export interface PagePlan extends Omit<DocumentPlan, "blocks"> {
  blocks: PageBlock[];
}

// The Noto families of Debian's fonts-noto-core first, then whatever the system has.
const FONTS = [
  "Noto Sans",
  "Noto Sans Devanagari",
  "Noto Sans Bengali",
  "Noto Sans Gurmukhi",
  "Noto Sans Gujarati",
  "Noto Sans Oriya",
  "Noto Sans Tamil",
  "Noto Sans Telugu",
  "Noto Sans Kannada",
  "Noto Sans Malayalam",
]
  .map((family) => `"${family}"`)
  .join(", ");

const STYLE = `
@page { size: A4; margin: 14mm; }
* { box-sizing: border-box; }
body { margin: 0; font-family: ${FONTS}, sans-serif; color: #3c3c3c; font-size: 9.5pt; }
header { text-align: center; margin-bottom: 8mm; }
h1 { font-size: 20pt; margin: 0 0 2mm; color: #1e1e1e; }
header p { margin: 0.5mm 0; color: #6e6e6e; font-size: 10pt; }
h2 { font-size: 13pt; margin: 4mm 0 2mm; color: #282828; break-after: avoid; }
.summary { display: flex; justify-content: space-between; padding: 0.8mm 4mm; }
table { width: 100%; border-collapse: collapse; font-size: 8.5pt; }
th { background: #ebebeb; font-weight: bold; padding: 1.6mm 1mm; }
td { text-align: center; padding: 1.4mm 1mm; border-bottom: 0.2mm solid #dcdcdc; }
tr { break-inside: avoid; }
.total { display: flex; justify-content: space-between; background: #ebebeb; font-weight: bold;
  padding: 1.6mm 4mm; break-inside: avoid; }
`;

function tableHtml({ columns, rows }: PlanTable): string {
  const head = columns.map((c) => `<th scope="col">${htmlText(c.title)}</th>`).join("");
  const body = rows
    .map((row) => `<tr>${row.map((cell) => `<td>${htmlText(cell)}</td>`).join("")}</tr>`)
    .join("\n");
  return `<table><thead><tr>${head}</tr></thead><tbody>\n${body}\n</tbody></table>`;
}

function pairHtml(kind: "summary" | "total", [label, value]: [string, string]): string {
  return `<div class="${kind}"><span>${htmlText(label)}</span><span>${htmlText(value)}</span></div>`;
}

function blockHtml(block: PageBlock): string {
  if ("heading" in block) return `<h2>${htmlText(block.heading)}</h2>`;
  if ("summary" in block) return pairHtml("summary", block.summary);
  if ("total" in block) return pairHtml("total", block.total);
  if ("gap" in block) return `<div style="height: ${Math.max(0, block.gap)}mm"></div>`;
  // The browser breaks pages itself, keeping a heading with what follows it.
  if ("sectionBreak" in block) return "";
  if ("visitors" in block) return hourChartHtml(block.visitors);
  return tableHtml(block.table);
}

/** The whole page; `title` names it, which the browser offers as the saved PDF's name. */
export function planHtml(plan: PagePlan, title: string = plan.title): string {
  return `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>${htmlText(title)}</title>
<style>${STYLE}${HOUR_CHART_STYLE}</style></head>
<body>
<header><h1>${htmlText(plan.title)}</h1>
<p>${htmlText("Period: " + plan.periodLabel)}</p>
<p>${htmlText(plan.generatedLine)}</p></header>
${plan.blocks.map(blockHtml).join("\n")}
</body></html>`;
}
