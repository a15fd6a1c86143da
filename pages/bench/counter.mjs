// Benchmark: time from pressing "Print" in the confirm dialog to the call of the
// print operation, less the fixed 300 ms layout wait, with 10,000 tickets stored.
// Runs the built pages (pages/dist) in Debian's Chromium; prints figures, asserts nothing.

import { createReadStream, existsSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const dist = resolve(fileURLToPath(new URL("../dist", import.meta.url)));
const STORED = Number(process.env.DUZOV_BENCH_TICKETS ?? 10_000);
const RUNS = Number(process.env.DUZOV_BENCH_RUNS ?? 9);
const PRINT_DELAY_MS = 300;

if (!existsSync(join(dist, "index.html"))) {
  console.error(`counter bench: no built pages in ${dist}; run "npm run build" in pages/ first`);
  process.exit(1);
}

const types = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".css": "text/css",
  ".json": "application/json",
  ".png": "image/png",
  ".woff2": "font/woff2",
  ".woff": "font/woff",
};
const server = createServer((request, response) => {
  const path = new URL(request.url ?? "/", "http://x").pathname;
  let file = normalize(join(dist, path));
  if (!file.startsWith(dist) || !existsSync(file) || !statSync(file).isFile())
    file = join(dist, "index.html");
  response.writeHead(200, { "content-type": types[extname(file)] ?? "application/octet-stream" });
  createReadStream(file)
    .on("error", () => response.destroy())
    .pipe(response);
});
await new Promise((done) => server.listen(0, "127.0.0.1", done));
const base = `http://127.0.0.1:${server.address().port}`;

const browser = await chromium.launch({
  executablePath: process.env.DUZOV_CHROMIUM ?? "/usr/bin/chromium",
  args: [
    "--no-sandbox",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
  ],
});

/** Records each print call of a ticket frame and when "Print" was pressed. */
function watchPrinting() {
  const calls = [];
  let pressedAt = 0;
  window.__printCalls = calls;
  document.addEventListener(
    "click",
    (event) => {
      const label = event.target?.closest?.("button")?.getAttribute("aria-label") ?? "";
      if (label.startsWith("Confirm and print ticket")) pressedAt = performance.now();
    },
    true,
  );
  const contentWindow = Object.getOwnPropertyDescriptor(
    HTMLIFrameElement.prototype,
    "contentWindow",
  );
  Object.defineProperty(HTMLIFrameElement.prototype, "contentWindow", {
    configurable: true,
    get() {
      const view = contentWindow.get.call(this);
      if (view && this.id === "__ticket_print_frame__") {
        view.print = () => calls.push(performance.now() - pressedAt);
      }
      return view;
    },
  });
}

/** 10,000 earlier tickets as the store keeps them (plain JSON, sealed by the store on first read). */
function seed(count) {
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

async function measure(stored) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  await context.addInitScript(watchPrinting);
  const page = await context.newPage();
  await page.goto(base + "/");
  await page.getByRole("heading", { level: 1 }).waitFor();
  if (stored > 0) {
    await page.evaluate(seed, stored);
    await page.reload();
    await page.getByRole("heading", { level: 1 }).waitFor();
  }
  const bytes = await page.evaluate(
    () => (localStorage.getItem("zq_ticket_transactions") ?? "").length,
  );
  const figures = [];
  for (let run = 0; run < RUNS; run++) {
    await page.getByRole("button", { name: "Increase Members count" }).click();
    await page.getByRole("button", { name: /^Generate and print ticket/ }).click();
    await page.getByRole("button", { name: /^Confirm and print ticket/ }).click();
    await page.waitForFunction((n) => window.__printCalls.length === n, run + 1);
    figures.push((await page.evaluate(() => window.__printCalls.at(-1))) - PRINT_DELAY_MS);
  }
  await context.close();
  figures.sort((a, b) => a - b);
  const median = figures[Math.floor(figures.length / 2)];
  console.log(
    `counter: Print → print call, less ${PRINT_DELAY_MS} ms, ${stored} tickets stored (list ${(bytes / 1e6).toFixed(1)} M chars): ` +
      `median ${median.toFixed(1)} ms, min ${figures[0].toFixed(1)} ms, max ${figures.at(-1).toFixed(1)} ms over ${RUNS} tickets`,
  );
}

try {
  await measure(0);
  await measure(STORED);
} finally {
  await browser.close();
  server.close();
}
