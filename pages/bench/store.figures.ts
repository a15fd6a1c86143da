// Figures of the record store: time of one ticket at several list sizes, of one
// mirror flush (snapshot + encryption) and of one backup document, each as a
// median; and how many tickets fit into a 5 MB local storage with local backups.
import { test } from "vitest";
import { buildBackupDocument, silentLocalBackup } from "../src/store/backups";
import { encryptDatabasePayload, takeSnapshot, cancelScheduledMirror } from "../src/store/mirror";
import { addTransaction, getTransactions, TRANSACTIONS_KEY } from "../src/store/records";
import { nextTicketNumber } from "../src/store/serial";
import { localBackupKeys } from "../src/store/storage";
import { freshStore } from "../src/store/testing/fresh-store";
import type { Transaction, TransactionInput } from "../src/store/types";
import { writeValue } from "../src/store/values";

const FIVE_MB = 5 * 1024 * 1024;

function input(ticketNumber: string, when: Date): TransactionInput {
  return {
    ticket_number: ticketNumber,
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

function storedTickets(count: number): void {
  const list: Transaction[] = [];
  const when = new Date(2025, 2, 14, 10);
  for (let i = 0; i < count; i++) {
    list.push({
      ...input(`20250314-ZUVO-${String(i + 1).padStart(3, "0")}`, when),
      id: crypto.randomUUID(),
      total_persons: 4,
      created_at: when.toISOString(),
    });
  }
  writeValue(TRANSACTIONS_KEY, JSON.stringify(list));
}

function median(samples: number[]): number {
  const sorted = [...samples].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid]! : (sorted[mid - 1]! + sorted[mid]!) / 2;
}

function timeMedian(runs: number, work: () => void): number {
  work(); // warm-up
  const samples: number[] = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    work();
    samples.push(performance.now() - start);
  }
  return median(samples);
}

const lines: string[] = [];
function report(label: string, value: string): void {
  lines.push(`${label.padEnd(70)} ${value}`);
}
const ms = (value: number) => `${value.toFixed(2)} ms`;

test("store figures", () => {
  for (const [count, runs] of [
    [1_000, 31],
    [10_000, 15],
    [50_000, 5],
  ] as const) {
    const { local } = freshStore();
    storedTickets(count);
    const when = new Date(2025, 2, 15, 10);
    report(
      `one ticket (nextTicketNumber + addTransaction), ${count} stored`,
      ms(timeMedian(runs, () => void addTransaction(input(nextTicketNumber(when), when), when))),
    );
    report(
      `  size of the ticket list at ${count}`,
      `${(local.bytesUsed / 1024 / 1024).toFixed(2)} MB`,
    );
  }

  for (const [count, backups] of [
    [1_000, 0],
    [1_000, 10],
    [10_000, 0],
  ] as const) {
    const { local } = freshStore();
    storedTickets(count);
    for (let i = 0; i < backups; i++)
      local.setItem(`zq_backup_${1741939200000 + i}`, buildBackupDocument());
    report(
      `mirror flush: snapshot + encryption, ${count} tickets, ${backups} local backups`,
      ms(timeMedian(11, () => void encryptDatabasePayload(JSON.stringify(takeSnapshot())))),
    );
  }

  for (const count of [1_000, 10_000]) {
    freshStore();
    storedTickets(count);
    report(
      `buildBackupDocument, ${count} tickets`,
      ms(timeMedian(11, () => void buildBackupDocument())),
    );
  }

  // Capacity: 200 tickets a day, a local backup every 20 tickets (one five-minute
  // rotation at a busy counter), ten backups kept, quota counted as two bytes per
  // UTF-16 code unit of every key and value against 5,242,880 bytes. Until the first
  // backup gives way every ticket is stored on its own; after that the list is
  // written once per 20 tickets (the same records, far fewer re-encryptions), and
  // the last block that does not fit is retried one ticket at a time.
  const { local } = freshStore(FIVE_MB);
  let tickets = 0;
  let firstEviction = 0;
  const dayOf = (n: number) => new Date(2025, 0, 1 + Math.floor(n / 200), 12);
  while (!firstEviction) {
    const before = localBackupKeys().length;
    addTransaction(input(nextTicketNumber(dayOf(tickets)), dayOf(tickets)), dayOf(tickets));
    tickets++;
    if (localBackupKeys().length < before) firstEviction = tickets;
    if (tickets % 20 === 0) silentLocalBackup();
  }
  let blockFits = true;
  for (;;) {
    if (blockFits) {
      const list = getTransactions();
      const block: Transaction[] = [];
      for (let i = 0; i < 20; i++) {
        const when = dayOf(tickets + i);
        block.unshift({
          ...input(nextTicketNumber(when), when),
          id: crypto.randomUUID(),
          total_persons: 4,
          created_at: when.toISOString(),
        });
      }
      try {
        writeValue(TRANSACTIONS_KEY, JSON.stringify([...block, ...list]));
        tickets += 20;
        silentLocalBackup();
        continue;
      } catch {
        blockFits = false;
      }
    }
    try {
      addTransaction(input(nextTicketNumber(dayOf(tickets)), dayOf(tickets)), dayOf(tickets));
      tickets++;
    } catch {
      break;
    }
  }
  report(
    "5 MB storage: tickets stored before the first backup gave way",
    String(firstEviction - 1),
  );
  report("5 MB storage: tickets stored before a write failed", String(tickets));
  report("  local backups left then", String(localBackupKeys().length));
  report("  storage used then", `${local.bytesUsed} of ${FIVE_MB} bytes`);
  cancelScheduledMirror();

  console.log(["", "Record store figures (medians)", ...lines, ""].join("\n"));
});
