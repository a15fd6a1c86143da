// Two real windows joined to one venue on a PostgreSQL server of the test's own: the first
// creates the venue in Admin → Counters, the second joins it with the first's recovery key from
// Admin → Backup, and a ticket sold at the first shows in the second's Reports tab once the
// second's host has pulled it.

import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, expect, test } from "vitest";
import { enterVenue, goToAdmin, goToCounter, openAdmin, openTab, waitForText } from "./adminSteps";
import { waitUntil, type WindowApp } from "./harness";
import { PostgresServer } from "./postgresServer";
import { PRINTED_NUMBER } from "./printedTickets";
import { keepRecoveryKey, prepareTicket, startAtCounterPrintingToFile } from "./ticketPrinter";

const screenshots = fileURLToPath(new URL("../../test-results/screenshots/", import.meta.url));

let server: PostgresServer | undefined;
const apps: WindowApp[] = [];

beforeAll(async () => {
  server = await PostgresServer.start();
  for (let i = 0; i < 2; i++) apps.push(await startAtCounterPrintingToFile());
}, 600_000);

afterAll(async () => {
  for (const app of apps) await app.stop();
  await server?.stop();
}, 120_000);

/** Clicks the button matching `css` whose text is `text`. */
async function clickButton(app: WindowApp, css: string, text: string): Promise<void> {
  const button = await waitUntil(`the button "${text}"`, async () => {
    for (const found of await app.findElements(css)) {
      if ((await app.text(found)) === text) return found;
    }
    return undefined;
  });
  await app.click(button);
}

/** The Reports tab's "All Transactions" title, as written (not as its capitals show it). */
function transactionsTitle(app: WindowApp): Promise<string> {
  return app.executeScript<string>(
    `return document.querySelector("#report-transactions-title")?.textContent ?? "";`,
  );
}

/**
 * Waits until "All Transactions" lists these ticket numbers: the table draws only the lines in
 * view, so it is scrolled into view first.
 */
async function waitForListed(app: WindowApp, expected: string[]): Promise<void> {
  let numbers: string[] = [];
  await waitUntil(`All Transactions to list ${expected.join(", ")}`, async () => {
    numbers = await app.executeScript<string[]>(
      `const card = document.querySelector('[aria-labelledby="report-transactions-title"]');
       card?.scrollIntoView({ block: "center" });
       return [...(card?.querySelectorAll(".ticket-number") ?? [])].map((cell) => cell.textContent.trim());`,
    );
    return numbers.join() === expected.join();
  }).catch((error: unknown) => {
    throw new Error(`${String(error)}; it lists ${numbers.join(", ") || "none"}`);
  });
}

test("a sale on one counter of a venue shows in the other counter's Reports tab", async () => {
  const [first, second] = apps as [WindowApp, WindowApp];
  const login = server!.login();

  await openAdmin(first);
  await enterVenue(first, login, "G1");
  await openTab(first, "backup");
  await first.click(await first.waitForElement(".data-key-show"));
  const recoveryKey = await keepRecoveryKey(first);

  await openAdmin(second);
  await enterVenue(second, login, "G2", recoveryKey);

  await goToCounter(first);
  const sold = await (await prepareTicket(first, 2)).confirm();
  expect(sold.number).toMatch(/^\d{8}-ZUVO-G1-\d{3,}$/);
  expect(PRINTED_NUMBER.exec(sold.number)?.[0]).toBe(sold.number);

  // The second's host pulls in the background; the tab is opened again as a person would look
  // again, and each opening reads the period afresh.
  await goToAdmin(second);
  await waitUntil(
    `ticket ${sold.number} in the second counter's Reports tab`,
    async () => {
      await openTab(second, "prices");
      await openTab(second, "reports");
      return (await transactionsTitle(second)).startsWith("All Transactions (1)");
    },
    180_000,
    2_000,
  ).catch(async (error: unknown) => {
    // A picture of the second counter, to tell a pull that never came from a tab that did not
    // show it.
    mkdirSync(screenshots, { recursive: true });
    await second.screenshot(join(screenshots, "window-venue-reports-missing.png"));
    throw error;
  });
  await waitForListed(second, [sold.number]);
  await waitForText(second, ".report-tile-money dd", `₹${sold.amount}`);
  // One counter's numbers in the period: the tab has no counter filter.
  expect(await second.findElements('[aria-labelledby="report-counters-title"]')).toHaveLength(0);

  // A sale of the second's own: two counters' numbers, and the filter shows each apart.
  await goToCounter(second);
  const own = await (await prepareTicket(second, 1)).confirm();
  expect(own.number).toMatch(/^\d{8}-ZUVO-G2-\d{3,}$/);
  await goToAdmin(second);
  await openTab(second, "reports");
  await waitForText(second, '[aria-label="Counter"] button', "Counter G1", 60_000);
  await clickButton(second, '[aria-label="Counter"] button', "Counter G1");
  await waitForText(second, "#report-transactions-title", /^All Transactions \(1\)/i);
  await waitForText(second, ".report-tile-money dd", `₹${sold.amount}`);
  await waitForListed(second, [sold.number]);
  await second.executeScript("window.scrollTo(0, 0);");

  mkdirSync(screenshots, { recursive: true });
  await second.screenshot(join(screenshots, "window-venue-reports.png"));
}, 600_000);
