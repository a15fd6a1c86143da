// Reads a printed report page back the way a person would see it, block by block: the lines of
// its title, headings, summary and total bars, table rows and chart caption, cells joined by
// " | " as the PDF tests squeeze their columns, and the chart's bars.

export interface ReadPage {
  title: string;
  lines: string[];
  /** The chart's bars, hour by hour from the left: each stack's parts in mm, foot first. */
  bars: number[][];
  /** Every text a person reads on the page, the chart's included. */
  text: string;
}

/** An element's text as the browser shows it: runs of white space as one space. */
const shown = (e: Element | null) => (e?.textContent ?? "").replace(/\s+/g, " ").trim();

const cellsOf = (e: Element) => [...e.children].map(shown).join(" | ");

function lineOf(e: Element): string {
  if (e.matches("tr, .summary, .total")) return cellsOf(e);
  if (e.matches("figcaption")) {
    const keys = [...e.querySelectorAll(".key")].map(shown);
    return [shown(e.querySelector("b")), ...keys].join(" | ");
  }
  return shown(e);
}

export function readPage(html: string): ReadPage {
  const doc = new DOMParser().parseFromString(html, "text/html");
  const lines = [
    ...doc.body.querySelectorAll("h1, header p, h2, .summary, .total, tr, figcaption"),
  ].map(lineOf);
  const stacks = new Map<number, number[]>();
  for (const bar of doc.body.querySelectorAll("rect.bar")) {
    const hour = Number(bar.getAttribute("data-hour"));
    stacks.set(hour, [...(stacks.get(hour) ?? []), Math.round(Number(bar.getAttribute("height")))]);
  }
  const bars = [...stacks.entries()].sort(([a], [b]) => a - b).map(([, parts]) => parts);
  return { title: doc.title, lines, bars, text: doc.body.textContent ?? "" };
}
