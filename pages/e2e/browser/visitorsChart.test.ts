// Visitors per hour in Chromium: tickets sold at two hours of one day (the page's clock set to
// each), then the Reports tab's chart, loaded only with the tab, and the printed sales report's chart.

import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { beforeAll, describe, expect, it } from "vitest";
import { firstSignIn, issueMembersTicket, openTab } from "./adminSteps";
import { usePagesBrowser } from "./fixture";
import { watchPrinting } from "./printWatch";
import { printedReport, printToPdf, watchReportPrints } from "./reportPrints";

const { base, open } = usePagesBrowser();
const results = fileURLToPath(new URL("../../test-results/", import.meta.url));

beforeAll(() => {
  mkdirSync(results, { recursive: true });
});

/** Today at a time of day, on this machine's clock (the browser's zone is the machine's). */
function todayAt(hours: number, minutes: number): Date {
  const now = new Date();
  return new Date(now.getFullYear(), now.getMonth(), now.getDate(), hours, minutes);
}

describe("visitors per hour", () => {
  it("draws the persons of two hours in the Reports tab and in the printed sales report", async () => {
    const { page, context, errors } = await open(1280, 900);
    await watchPrinting(context);
    await watchReportPrints(context);
    const chartChunks: string[] = [];
    page.on("request", (request) => {
      if (/\/hourChart-[^/]*\.js$/.test(request.url())) chartChunks.push(request.url());
    });

    await page.clock.setFixedTime(todayAt(10, 20));
    await firstSignIn(page, base);
    await page.goto(base + "/");
    await issueMembersTicket(page, 2);
    await page.clock.setFixedTime(todayAt(14, 5));
    await issueMembersTicket(page, 3);
    await page.clock.setFixedTime(todayAt(14, 50));
    await issueMembersTicket(page, 1);
    await page.goto(base + "/admin");
    await page.getByRole("heading", { name: "Admin Panel" }).waitFor();
    // The counter and the console's first tab start without the charting library.
    expect(chartChunks).toEqual([]);

    await openTab(page, "Reports");
    const card = page.getByRole("region", { name: "Visitors per Hour" });
    await card.getByText("Busiest hour: 14:00\u201315:00, 4 persons").waitFor();
    const canvas = card.locator("canvas");
    await canvas.waitFor();
    expect(chartChunks).toHaveLength(1);

    // The bars in the Members colour: two of them, the 14:00 one twice as tall as the 10:00 one.
    const bars = await canvas.evaluate((element: HTMLCanvasElement) => {
      const { width, height } = element;
      const pixels = element.getContext("2d")!.getImageData(0, 0, width, height).data;
      const runs: { from: number; to: number; tallest: number }[] = [];
      for (let x = 0; x < width; x++) {
        let filled = 0;
        for (let y = 0; y < height; y++) {
          const i = (y * width + x) * 4;
          const [r, g, b] = [pixels[i]!, pixels[i + 1]!, pixels[i + 2]!];
          if (Math.abs(r - 59) < 8 && Math.abs(g - 130) < 8 && Math.abs(b - 246) < 8) filled++;
        }
        const last = runs.at(-1);
        if (filled === 0) continue;
        if (last && last.to === x - 1) {
          last.to = x;
          last.tallest = Math.max(last.tallest, filled);
        } else runs.push({ from: x, to: x, tallest: filled });
      }
      return runs;
    });
    expect(bars).toHaveLength(2);
    expect(bars[0]!.from).toBeLessThan(bars[1]!.from);
    expect(bars[1]!.tallest / bars[0]!.tallest).toBeCloseTo(2, 1);
    await card.screenshot({ path: `${results}visitors-per-hour.png`, animations: "disabled" });

    // The printed sales report draws the same bars, its caption and axis as text.
    const html = await printedReport(page, "Export PDF");
    const barHeight = (hour: number) =>
      Number(new RegExp(`data-hour="${hour}"[^>]* height="([\\d.]+)"`).exec(html)?.[1]);
    expect(barHeight(14) / barHeight(10)).toBeCloseTo(2, 1);
    const printed = await printToPdf(context, html, `${results}visitors-ticket-report.pdf`);
    expect(printed.text).toContain("Visitors per Hour");
    expect(printed.text).toContain("Busiest hour: 14:00\u201315:00, 4 persons");
    expect(printed.text).toContain("Hour of the day");
    expect(errors).toEqual([]);
    await context.close();
  });
});
