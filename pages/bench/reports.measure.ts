// Figures of the report documents: the ticket sales report of a year with
// 100,000 tickets as the page a browser prints and as XLSX, each the median of a few builds, with the
// peak heap seen while building and the document's size.
import { test } from "vitest";
import { buildDeductions } from "../src/reports/ledger";
import { filterTransactions } from "../src/reports/period";
import { breakdown, summarise } from "../src/figures/periodFigures";
import { planHtml } from "../src/reports/planHtml";
import { salesPage } from "../src/reports/salesPage";
import { buildSalesReportXlsx } from "../src/reports/salesXlsx";
import type { Commission, Expense, Transaction } from "../src/store/types";

const TICKETS = 100_000;
const RUNS = 3;
const MB = 1024 * 1024;

const collect = (globalThis as { gc?: () => void }).gc ?? (() => {});

function yearOfTickets(): {
  transactions: Transaction[];
  commissions: Commission[];
  expenses: Expense[];
} {
  const year = new Date().getFullYear();
  const start = new Date(year, 0, 1, 9).getTime();
  const transactions: Transaction[] = [];
  // Newest first, as the store keeps them, spread evenly over the year so far.
  const span = Math.max(Date.now() - start, 86_400_000);
  for (let i = TICKETS - 1; i >= 0; i--) {
    const at = new Date(start + Math.floor((span * i) / TICKETS));
    const adults = 1 + (i % 4);
    const children = i % 3;
    transactions.push({
      id: `t-${i}`,
      ticket_number: `${at.getFullYear()}${String(at.getMonth() + 1).padStart(2, "0")}${String(at.getDate()).padStart(2, "0")}-ZUVO-${String((i % 999) + 1).padStart(3, "0")}`,
      transaction_date: at.toISOString(),
      member_count: adults + children,
      member_price: 0,
      total_amount: adults * 100 + children * 50,
      currency: "INR",
      payment_method: i % 3 === 0 ? "upi" : "cash",
      notes: null,
      adult_count: adults,
      adult_price: 100,
      child_count: children,
      child_price: 50,
      total_persons: adults + children,
      created_at: at.toISOString(),
    });
  }
  const day = (i: number) => new Date(start + i * 86_400_000).toISOString().slice(0, 10);
  const commissions: Commission[] = Array.from({ length: 365 }, (_, i) => ({
    id: `c-${i}`,
    person_name: `Agent ${i % 40}`,
    phone: "98450 11111",
    amount: 150 + (i % 7) * 25,
    currency: "INR",
    date: day(i % 300),
    notes: i % 2 ? "Group booking" : null,
    created_at: new Date(start).toISOString(),
  }));
  const expenses: Expense[] = Array.from({ length: 365 }, (_, i) => ({
    id: `e-${i}`,
    description: `Supplies ${i}`,
    amount: 80 + (i % 5) * 12.5,
    currency: "INR",
    category: ["Food", "Fuel", null][i % 3] ?? null,
    date: day(i % 300),
    notes: null,
    created_at: new Date(start).toISOString(),
  }));
  return { transactions, commissions, expenses };
}

function median(samples: number[]): number {
  const sorted = [...samples].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid]! : (sorted[mid - 1]! + sorted[mid]!) / 2;
}

/** Runs a build a few times; heap is sampled every 5 ms and once more right after each build. */
async function measure(name: string, build: () => Promise<Uint8Array>): Promise<void> {
  const times: number[] = [];
  let peak = 0;
  let size = 0;
  for (let run = 0; run < RUNS; run++) {
    collect();
    const base = process.memoryUsage().heapUsed;
    let runPeak = base;
    const sample = () => {
      runPeak = Math.max(runPeak, process.memoryUsage().heapUsed);
    };
    const sampler = setInterval(sample, 5);
    const started = performance.now();
    const bytes = await build();
    times.push(performance.now() - started);
    sample();
    clearInterval(sampler);
    peak = Math.max(peak, runPeak - base);
    size = bytes.length;
  }
  console.log(
    `${name}: median ${(median(times) / 1000).toFixed(2)} s over ${RUNS} runs ` +
      `(${times.map((t) => (t / 1000).toFixed(2)).join(", ")}), ` +
      `peak heap +${(peak / MB).toFixed(0)} MB above the collected heap, document ${(size / MB).toFixed(1)} MB`,
  );
}

test("ticket sales report of a year with 100,000 tickets", async () => {
  const { transactions, commissions, expenses } = yearOfTickets();
  collect();
  console.log(
    `heap with the year's records loaded: ${(process.memoryUsage().heapUsed / MB).toFixed(0)} MB`,
  );

  const modelTimes: number[] = [];
  let model = { sales: transactions, summary: summarise([]), rows: breakdown([], "year") };
  for (let run = 0; run < RUNS; run++) {
    const started = performance.now();
    const sales = filterTransactions(transactions, "year");
    model = { sales, summary: summarise(sales), rows: breakdown(sales, "year") };
    modelTimes.push(performance.now() - started);
  }
  console.log(
    `report model (filter + summary + month breakdown of ${model.sales.length} tickets): median ${median(modelTimes).toFixed(0)} ms`,
  );

  const deductions = buildDeductions(commissions, expenses, model.summary);
  const args = [
    model.sales,
    model.summary,
    model.rows,
    "This Year",
    "₹",
    deductions,
    "adult_child",
  ] as const;
  // A plain browser prints the report as a page: what the pages build is its HTML.
  const report = {
    summary: model.summary,
    rows: model.rows,
    periodLabel: "This Year",
    currencySymbol: "₹",
    deductions,
    memberMode: "adult_child" as const,
  };
  await measure("sales report page (HTML for the browser's print)", async () =>
    new TextEncoder().encode(planHtml(await salesPage(report, [model.sales]))),
  );
  await measure("sales report XLSX", () => buildSalesReportXlsx(...args));
});
