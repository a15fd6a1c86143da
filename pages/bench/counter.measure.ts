// Figures of the counter's Print: time from pressing "Print" in the confirm dialog to
// the call of the print operation, less the fixed 300 ms layout wait, with none and
// with 10,000 tickets stored. Runs the built pages (pages/dist) in Debian's Chromium;
// prints figures, asserts nothing.

import { test } from "vitest";
import { usePagesBrowser } from "../e2e/browser/fixture";
import { printCalls, watchPrinting } from "../e2e/browser/printWatch";

const STORED = Number(process.env.DUZOV_BENCH_TICKETS ?? 10_000);
const RUNS = Number(process.env.DUZOV_BENCH_RUNS ?? 9);
const PRINT_DELAY_MS = 300;

const { base, open } = usePagesBrowser();

/**
 * Earlier tickets as an older version kept them (one plain JSON list in local storage),
 * which the first start imports into the record database.
 */
function seed(count: number) {
  if (count === 0 || localStorage.getItem("zq_ticket_transactions")) return;
  const list = [];
  const start = Date.UTC(2025, 0, 1);
  for (let i = 0; i < count; i++) {
    const at = new Date(start + i * 60_000).toISOString();
    const day = at.slice(0, 10).replaceAll("-", "");
    list.push({
      ticket_number: `${day}-ZUVO-${String((i % 900) + 1).padStart(3, "0")}`,
      transaction_date: at,
      member_count: 2,
      member_price: 100,
      total_amount: 200,
      currency: "INR",
      payment_method: i % 3 ? "cash" : "upi",
      notes: null,
      id: crypto.randomUUID(),
      total_persons: 2,
      created_at: at,
    });
  }
  list.reverse();
  localStorage.setItem("zq_ticket_transactions", JSON.stringify(list));
}

async function measure(stored: number) {
  const { page, context } = await open();
  await watchPrinting(context);
  // Before the first load, so the start-up imports them as it would an older version's.
  await context.addInitScript(seed, stored);
  await page.goto(base + "/");
  await page.getByRole("heading", { level: 1 }).waitFor();
  const figures: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    await page.getByRole("button", { name: "Increase Members count" }).click();
    await page.getByRole("button", { name: /^Generate and print ticket/ }).click();
    await page.getByRole("button", { name: /^Confirm and print ticket/ }).click();
    await page.waitForFunction(
      (n) => (window as unknown as { __printCalls: unknown[] }).__printCalls.length === n,
      run + 1,
    );
    const call = (await printCalls(page)).at(-1)!;
    figures.push(call.at - call.pressedAt - PRINT_DELAY_MS);
  }
  await context.close();
  figures.sort((a, b) => a - b);
  const median = figures[Math.floor(figures.length / 2)]!;
  console.log(
    `counter: Print → print call, less ${PRINT_DELAY_MS} ms, ${stored} tickets stored (browser database): ` +
      `median ${median.toFixed(1)} ms, min ${figures[0]!.toFixed(1)} ms, max ${figures.at(-1)!.toFixed(1)} ms over ${RUNS} tickets`,
  );
}

test("the counter's Print with none and with many tickets stored", async () => {
  await measure(0);
  await measure(STORED);
});
