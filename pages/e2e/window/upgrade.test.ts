// An upgrade in the real window: a record database of older-format rows (envelopes under the
// device passphrase, no data key anywhere) started by this version. The key is made and its
// recovery key shown, the rows are sealed again under the key in the background while the
// counter sells, a SIGKILL in the middle loses nothing, and the next start finishes the work.

import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, expect, test } from "vitest";
import { openAdmin, openTab, waitForText } from "./adminSteps";
import { start, waitUntil, type WindowApp } from "./harness";
import { printToFileChoices } from "./printToFile";
import { DATABASE_FILE, exeDirOf, prepareFolder, RecordFiller } from "./recordsFill";
import { prepareTicket } from "./ticketPrinter";
import { storeThrough } from "./windowStore";

const TICKETS = Number(process.env.DUZOV_UPGRADE_TICKETS ?? 30_000);
const TODAY = 20;
const folder = mkdtempSync(join(tmpdir(), "duzov-upgrade-"));
let app: WindowApp | undefined;

afterAll(async () => {
  await app?.stop({ keepFolder: true });
  await rm(folder, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
});

/**
 * The ticket rows still in the older format, read from the database file by SQLite's own
 * shell while the program runs (a reader of the file's log does not hold its writer up): the
 * program's pages would not answer while it is killed, and a bridge read of every row is too
 * slow to catch the rewrite in the middle.
 */
function olderTicketRows(): number {
  const text = execFileSync(
    "sqlite3",
    [
      "-readonly",
      join(exeDirOf(folder), "data", DATABASE_FILE),
      "SELECT count(*) FROM records WHERE kind = 'transaction' AND body NOT LIKE 'ZK1:%';",
    ],
    { encoding: "utf8" },
  );
  return Number(text.trim());
}

test("older rows move under the new key while the counter sells, and a power cut in the middle loses none", async () => {
  prepareFolder(folder, { dataKey: false });
  writeFileSync(join(exeDirOf(folder), "printers.json"), printToFileChoices(folder));
  const filler = new RecordFiller(folder, {
    perDay: 100,
    today: TODAY,
    commissionsPerDay: 1,
    expensesPerDay: 1,
    batchRows: 5_000,
    older: true,
  });
  await filler.writeStartRows();
  await filler.fillTo(TICKETS);
  await filler.close();

  const upgraded = await start({ folder });
  app = upgraded;
  // The rewrite starts as soon as the records open, under the recovery key's dialog; the
  // program is killed at its first sealed batch of tickets.
  await waitUntil(
    "the first tickets sealed under the new key",
    () => olderTicketRows() < TICKETS,
    120_000,
    20,
  );
  let atTheCut = 0;
  await upgraded.killAndRestart(() => {
    atTheCut = olderTicketRows();
  });
  console.log(`upgrade: killed with ${atTheCut} of ${TICKETS} ticket rows older`);
  expect(atTheCut).toBeGreaterThan(0);
  expect(atTheCut).toBeLessThan(TICKETS);
  const restarted = Date.now();

  // The key was kept before the kill, so this start finds it and shows no recovery key; the
  // counter sells while the rest is sealed.
  const sold = await (await prepareTicket(upgraded, 1)).confirm();
  expect(sold.number).toMatch(new RegExp(`-ZUVO-0*${TODAY + 1}$`));
  await openAdmin(upgraded);
  await openTab(upgraded, "backup");
  await waitForText(
    upgraded,
    '[aria-labelledby="data-key-title"] .data-key-older',
    /^(Sealing older records under the data key: [\d,]+ of [\d,]+ looked at|Older records sealed under the data key: [\d,]+\.$)/,
  );
  await waitUntil("every ticket row sealed under the key", () => olderTicketRows() === 0, 180_000);
  console.log(
    `upgrade: the next start sealed the rest (${atTheCut} ticket rows and the others) ` +
      `within ${((Date.now() - restarted) / 1000).toFixed(1)} s of its start`,
  );
  await waitForText(
    upgraded,
    '[aria-labelledby="data-key-title"] .data-key-older',
    /^Older records sealed under the data key: [\d,]+\.$/,
  );

  const store = await storeThrough(upgraded);
  const tickets = await store.getTransactions();
  expect(tickets).toHaveLength(TICKETS + 1);
  expect(tickets.map((t) => t.ticket_number)).toContain(sold.number);
  // Every commission and expense row opens too.
  for (const [kind, read] of [
    ["commission", () => store.getCommissions()],
    ["expense", () => store.getExpenses()],
  ] as const) {
    const counted = await upgraded.invoke<number>("record_count", { kind, fromDay: "", toDay: "" });
    if (!counted.ok) throw new Error(`record_count failed: ${counted.error}`);
    expect(counted.value).toBeGreaterThan(0);
    expect((await read()).length).toBe(Number(counted.value));
  }
}, 600_000);
