// Figures of the record store over browser rows (fake-indexeddb): time of one ticket
// with many stored, of reading one day and all days, of one backup document, and of
// the one-time import of an older version's list; each as a median where repeated.
import { test } from "vitest";
import { buildBackupDocument } from "../src/store/backups";
import { sealWithPassphrase } from "../src/store/envelope";
import { sealedPut } from "../src/store/recordIo";
import { openTickets } from "../src/store/recordOpener";
import { encryptEnvelope, sealBody } from "../src/store/values";
import { fallbackPassphrase } from "../src/store/secrets";
import { importSeedData } from "../src/store/seedImport";
import { freshStore } from "../src/testing/freshStore";
import { addTransaction, getTransactions, type NewTransaction } from "../src/store/tickets";
import type { Transaction } from "../src/store/types";

function input(when: Date): NewTransaction {
  return {
    transaction_date: when.toISOString(),
    member_count: 4,
    member_price: 0,
    total_amount: 350,
    currency: "INR",
    payment_method: "upi",
    notes: null,
    adult_count: 3,
    adult_price: 100,
    child_count: 1,
    child_price: 50,
  };
}

/** count tickets, 200 a day from 1 January 2025, as they would be stored. */
function oldTickets(count: number): Transaction[] {
  return Array.from({ length: count }, (_, i) => {
    const when = new Date(2025, 0, 1 + Math.floor(i / 200), 10);
    const day = `${when.getFullYear()}${String(when.getMonth() + 1).padStart(2, "0")}${String(when.getDate()).padStart(2, "0")}`;
    return {
      ticket_number: `${day}-ZUVO-${String((i % 200) + 1).padStart(3, "0")}`,
      ...input(when),
      id: crypto.randomUUID(),
      total_persons: 4,
      created_at: when.toISOString(),
    };
  });
}

async function storeTickets(count: number): Promise<void> {
  const { rows } = freshStore();
  const tickets = oldTickets(count);
  for (let start = 0; start < tickets.length; start += 5000) {
    await rows.write(
      await Promise.all(
        tickets.slice(start, start + 5000).map((t) =>
          sealedPut("transaction", t.id, JSON.stringify(t), {
            day: t.created_at.slice(0, 10),
            created: t.created_at,
          }),
        ),
      ),
    );
  }
}

function median(samples: number[]): number {
  const sorted = [...samples].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid]! : (sorted[mid - 1]! + sorted[mid]!) / 2;
}

async function timeMedian(runs: number, work: () => Promise<unknown>): Promise<number> {
  await work(); // warm-up
  const samples: number[] = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    await work();
    samples.push(performance.now() - start);
  }
  return median(samples);
}

const lines: string[] = [];
function report(label: string, value: string): void {
  lines.push(`${label.padEnd(70)} ${value}`);
}
const ms = (value: number) => `${value.toFixed(2)} ms`;

test("store figures", async () => {
  for (const count of [1_000, 10_000, 50_000]) {
    await storeTickets(count);
    const when = new Date(2025, 5, 1, 10);
    report(
      `one ticket (addTransaction: serial + ticket in one batch), ${count} stored`,
      ms(await timeMedian(15, () => addTransaction(input(when), when))),
    );
    report(
      `  reading one day (200 tickets), ${count} stored`,
      ms(
        await timeMedian(5, () => getTransactions({ fromDay: "2025-01-02", toDay: "2025-01-02" })),
      ),
    );
  }

  for (const count of [1_000, 10_000]) {
    await storeTickets(count);
    report(
      `reading every ticket, ${count} stored`,
      ms(await timeMedian(3, () => getTransactions())),
    );
    report(
      `buildBackupDocument, ${count} tickets`,
      ms(await timeMedian(3, () => buildBackupDocument())),
    );
  }

  for (const count of [10_000, 100_000]) {
    const { local } = freshStore();
    local.setItem(
      "zq_ticket_transactions",
      sealWithPassphrase("ZQ1:" + JSON.stringify(oldTickets(count).reverse()), fallbackPassphrase),
    );
    const start = performance.now();
    await importSeedData();
    report(`one-time import of an old list of ${count} tickets`, ms(performance.now() - start));
  }

  // Opening a year's tickets, as a report's worker does: under the data key (one key for
  // every row, AES-GCM natively) and as older envelopes (a key derived per row).
  const year = oldTickets(100_000);
  const underKey = await Promise.all(
    year.map(async (t) => ({
      id: t.id,
      body: await sealBody("transaction", t.id, JSON.stringify(t)),
    })),
  );
  const older = year
    .slice(0, 10_000)
    .map((t) => ({ id: t.id, body: encryptEnvelope(JSON.stringify(t)) }));
  const keyMs = await timeMedian(3, () => openTickets(underKey));
  const olderMs = await timeMedian(3, () => openTickets(older));
  report("opening 100,000 tickets sealed under the data key (openTickets)", ms(keyMs));
  report("opening 100,000 older envelopes (10,000 timed, times ten)", ms(olderMs * 10));

  console.log(["", "Record store figures (medians)", ...lines, ""].join("\n"));
});
