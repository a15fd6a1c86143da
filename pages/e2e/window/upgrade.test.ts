// An upgrade in the real window: a record database of older-format rows (envelopes under the
// device passphrase, no data key anywhere) started by this version. The key is made and its
// recovery key shown, the counter sells at once, and the rows are sealed again under the key in
// the background; a SIGKILL in the middle loses nothing, and the next start finishes the work.

import { mkdtempSync, writeFileSync } from "node:fs";
import { rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, expect, test } from "vitest";
import { openAdmin, openTab, waitForText } from "./adminSteps";
import { start, waitUntil, type WindowApp } from "./harness";
import { printToFileChoices } from "./printToFile";
import { exeDirOf, prepareFolder, RecordFiller } from "./recordsFill";
import { keepRecoveryKey, prepareTicket } from "./ticketPrinter";
import { storeThrough } from "./windowStore";

const TICKETS = Number(process.env.DUZOV_UPGRADE_TICKETS ?? 30_000);
const TODAY = 20;
const folder = mkdtempSync(join(tmpdir(), "duzov-upgrade-"));
let app: WindowApp | undefined;

afterAll(async () => {
  await app?.stop({ keepFolder: true });
  await rm(folder, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
});

/** The ticket rows the database holds, and how many are still in the older format. */
async function ticketRows(window: WindowApp): Promise<{ rows: number; older: number }> {
  let [rows, older, cursor] = [0, 0, ""];
  for (;;) {
    const page = await window.invoke<{ rows: { body: string }[]; next: string | null }>(
      "record_query",
      { kind: "transaction", fromDay: "", toDay: "", cursor, limit: "10000" },
    );
    if (!page.ok) throw new Error(`record_query failed: ${page.error}`);
    rows += page.value.rows.length;
    older += page.value.rows.filter((row) => !row.body.startsWith("ZK1:")).length;
    if (page.value.next === null) return { rows, older };
    cursor = page.value.next;
  }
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
  // The first start of this version makes the venue's key and shows its recovery key once.
  await keepRecoveryKey(upgraded);
  const sold = await (await prepareTicket(upgraded, 1)).confirm();
  expect(sold.number).toMatch(new RegExp(`-ZUVO-0*${TODAY + 1}$`));

  await openAdmin(upgraded);
  await openTab(upgraded, "backup");
  await waitForText(
    upgraded,
    '[aria-labelledby="data-key-title"] .data-key-older',
    /^Sealing older records under the data key: [\d,]+ of [\d,]+ looked at/,
  );
  const atTheCut = await ticketRows(upgraded);
  console.log(`upgrade: killed with ${atTheCut.older} of ${atTheCut.rows} ticket rows older`);
  expect(atTheCut.older).toBeGreaterThan(0);
  await upgraded.killAndRestart();
  const restarted = Date.now();

  await waitUntil(
    "every ticket row sealed under the key",
    async () => (await ticketRows(upgraded)).older === 0,
    180_000,
    1_000,
  );
  console.log(
    `upgrade: the next start sealed the rest (${atTheCut.older} ticket rows and the others) ` +
      `within ${((Date.now() - restarted) / 1000).toFixed(1)} s of its start`,
  );
  const store = await storeThrough(upgraded);
  const tickets = await store.getTransactions();
  expect(tickets).toHaveLength(TICKETS + 1);
  expect(tickets.map((t) => t.ticket_number)).toContain(sold.number);
  expect((await ticketRows(upgraded)).rows).toBe(TICKETS + 1);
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
