// Tickets through power cuts: the program is killed with SIGKILL at random moments while
// the counter issues tickets, and started again. Every ticket that went to the printer
// must be in the record database afterwards, and no number may ever be printed twice.

import { afterAll, beforeAll, expect, test } from "vitest";
import { start, waitUntil, type WindowApp } from "./harness";
import { acceptDefaultFolders } from "./ticketPrinter";
import { PrintedTickets } from "./printedTickets";
import { storeThrough } from "./windowStore";

const KILLS = Number(process.env.DUZOV_POWER_CUTS ?? 50);
/** Kills fall anywhere from the click on Print to well after the printer started. */
const LATEST_KILL_MS = 1500;

let app: WindowApp;

beforeAll(async () => {
  app = await start();
  await acceptDefaultFolders(app);
});

afterAll(async () => {
  await app?.stop();
});

// Each test run draws its own moments; the seed is printed so a failure can be replayed.
const seed = Number(process.env.DUZOV_POWER_CUT_SEED ?? Date.now() % 2 ** 31);
let state = seed;
function random(): number {
  state = (state * 1_103_515_245 + 12_345) % 2 ** 31;
  return state / 2 ** 31;
}

async function readyCounter(): Promise<void> {
  await app.waitForElement('button[aria-label="Increase Members count"]', 30_000);
}

const printed: string[] = [];
let printer: PrintedTickets;

function collectPrints(): void {
  const number = printer.take();
  if (number !== undefined) printed.push(number);
}

/** Starts one ticket: one person, Generate, Print; resolves once the click on Print is sent. */
async function startTicket(): Promise<void> {
  await app.click(await app.waitForElement('button[aria-label="Increase Members count"]'));
  await app.click(await app.waitForElement('button[aria-label^="Generate and print ticket"]'));
  await app.click(await app.waitForElement('button[aria-label^="Confirm and print ticket"]'));
}

test(`every printed ticket survives ${KILLS} power cuts, and no number repeats`, async () => {
  console.log(`power cuts: seed ${seed} (set DUZOV_POWER_CUT_SEED to replay)`);
  printer = new PrintedTickets(app);
  await readyCounter();
  for (let kill = 1; kill <= KILLS; kill++) {
    // A few whole tickets first, then one cut short at a random moment.
    const whole = Math.floor(random() * 3);
    for (let i = 0; i < whole; i++) {
      const before = printed.length;
      await startTicket();
      await waitUntil("the ticket to print", () => {
        collectPrints();
        return printed.length > before;
      });
    }
    await startTicket();
    const killAt = Date.now() + random() * LATEST_KILL_MS;
    // Watching the printer until the very moment of the cut.
    while (Date.now() < killAt) {
      collectPrints();
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
    await app.killAndRestart();
    await readyCounter();

    const status = await app.invoke<{ state: string }>("record_status");
    expect(status, `the database after cut ${kill}`).toMatchObject({
      ok: true,
      value: { state: "ready" },
    });
    const store = await storeThrough(app);
    const stored = (await store.getTransactions()).map((t) => t.ticket_number);
    expect(new Set(stored).size, `numbers stored twice after cut ${kill}`).toBe(stored.length);
    const lost = printed.filter((number) => !stored.includes(number));
    expect(lost, `printed tickets missing after cut ${kill}`).toEqual([]);
  }
  const twice = printed.filter((number, i) => printed.indexOf(number) !== i);
  expect(twice, "numbers printed twice").toEqual([]);
  console.log(`power cuts: ${KILLS} cuts, ${printed.length} tickets printed, none lost`);
}, 1_800_000);
