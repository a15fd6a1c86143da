// Tickets through power cuts: the program is killed with SIGKILL at random moments while
// the counter issues tickets, and started again. Every ticket that went to the printer
// must be in the record database afterwards, and no number may ever be printed twice.

import { afterAll, beforeAll, expect, test } from "vitest";
import { start, waitUntil, type WindowApp } from "./harness";
import { swapTicketPrint } from "./ticketPrint";
import { storeThrough } from "./windowStore";

const KILLS = Number(process.env.DUZOV_POWER_CUTS ?? 50);
/** Kills fall anywhere from the click on Print to well after the print call (300 ms later). */
const LATEST_KILL_MS = 500;

let app: WindowApp;

beforeAll(async () => {
  app = await start();
  const useDefaults = await app.waitForElement(".storage-actions button:first-child");
  await app.click(useDefaults);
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

/** The print call of the ticket frame is swapped for a recorder of the ticket's text. */
const recordPrints =
  "window.__printed = [];" +
  swapTicketPrint("(ticket) => window.__printed.push(ticket.body.textContent)");

/** The ticket number a printed ticket shows, e.g. 20261215-ZUVO-004. */
function numberIn(text: string): string {
  const found = /\d{8}-ZUVO-\d{3,}/.exec(text);
  if (!found) throw new Error(`no ticket number on the printed ticket "${text}"`);
  return found[0];
}

async function readyCounter(): Promise<void> {
  await app.waitForElement('button[aria-label="Increase Members count"]', 30_000);
  await app.executeScript(recordPrints);
}

const printed: string[] = [];

async function collectPrints(): Promise<void> {
  const texts = await app.executeScript<string[]>("return window.__printed.splice(0);");
  printed.push(...texts.map(numberIn));
}

/** Starts one ticket: one person, Generate, Print; resolves once the click on Print is sent. */
async function startTicket(): Promise<void> {
  await app.click(await app.waitForElement('button[aria-label="Increase Members count"]'));
  await app.click(await app.waitForElement('button[aria-label^="Generate and print ticket"]'));
  await app.click(await app.waitForElement('button[aria-label^="Confirm and print ticket"]'));
}

test(`every printed ticket survives ${KILLS} power cuts, and no number repeats`, async () => {
  console.log(`power cuts: seed ${seed} (set DUZOV_POWER_CUT_SEED to replay)`);
  await readyCounter();
  for (let kill = 1; kill <= KILLS; kill++) {
    // A few whole tickets first, then one cut short at a random moment.
    const whole = Math.floor(random() * 3);
    for (let i = 0; i < whole; i++) {
      const before = printed.length;
      await startTicket();
      await waitUntil("the ticket to print", async () => {
        await collectPrints();
        return printed.length > before;
      });
    }
    await startTicket();
    const killAt = Date.now() + random() * LATEST_KILL_MS;
    // Watching the printer until the very moment of the cut.
    while (Date.now() < killAt) await collectPrints();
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
  expect(new Set(printed).size, "a number printed twice").toBe(printed.length);
  console.log(`power cuts: ${KILLS} cuts, ${printed.length} tickets printed, none lost`);
}, 1_800_000);
