// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { hostileTexts } from "../testing/hostileInputs";
import type { DocumentPlan } from "./documentPlan";
import { planHtml } from "./planHtml";

const plan = (name: string): DocumentPlan => ({
  title: "Commission Ledger",
  periodLabel: "Today",
  generatedLine: "Generated: 10/01/2026, 6:00:00 pm",
  blocks: [
    { heading: "Summary" },
    { summary: ["Total Commission", "₹70.25"] },
    { gap: 6 },
    { sectionBreak: 240 },
    {
      table: {
        columns: [
          { title: "Person", x: 30 },
          { title: "Amount (₹)", x: 180 },
        ],
        bodySize: 8,
        rows: [[name, "₹70.25"]],
      },
    },
    { total: ["Total Commission", "₹70.25"] },
  ],
});

/** The page as a browser reads it: its text, line by block. */
function pageOf(html: string) {
  const doc = new DOMParser().parseFromString(html, "text/html");
  return {
    title: doc.title,
    lines: [...doc.body.querySelectorAll("h1, header p, h2, .summary, .total, th, td")].map(
      (e) => e.textContent,
    ),
    scripts: doc.querySelectorAll("script, img").length,
  };
}

describe("planHtml", () => {
  it("keeps names in Indian scripts and the ₹ sign as typed, block by block", () => {
    const page = pageOf(planHtml(plan("रमेश कुमार"), "commission-ledger-2026-01-10"));
    expect(page.title).toBe("commission-ledger-2026-01-10");
    expect(page.lines).toEqual([
      "Commission Ledger",
      "Period: Today",
      "Generated: 10/01/2026, 6:00:00 pm",
      "Summary",
      "Total Commission₹70.25",
      "Person",
      "Amount (₹)",
      "रमेश कुमार",
      "₹70.25",
      "Total Commission₹70.25",
    ]);
  });

  it.each(hostileTexts)("shows %s as text, never as markup", (_, text) => {
    const page = pageOf(planHtml(plan(text)));
    expect(page.lines[7]).toBe(text);
    expect(page.scripts).toBe(0);
  });
});
