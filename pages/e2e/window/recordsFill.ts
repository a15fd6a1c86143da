// Filled record databases for the records benchmark: tickets, serials, commissions and
// expenses sealed with the store's own code under a known data key, written through the
// host's batch command (duzov-command-pipe), never ticket by ticket through the screens. A
// filled folder is an executable folder: data/.device-id, data/ with the database, and
// paths.json, so the window starts on it without the first-run dialog, and the data key in
// the run's key file (config/zuvo-duzov/data-key), where a computer without a keyring entry
// keeps it.

import { cpSync, mkdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { resolveBuildSettings } from "../../buildSettings";
import type { RowWrite } from "../../src/store/rows";
import type { CommandPipe } from "../../src/testing/commandPipe";
import type { Commission, Expense, Transaction } from "../../src/store/types";

// The store reads its build settings from this global; the window tests have no bundler to define it.
Object.assign(globalThis, { __DUZOV_BUILD_SETTINGS__: resolveBuildSettings(process.env) });
const { READ_PAGE_ROWS, sealedPut } = await import("../../src/store/recordIo");
const { adoptDeviceId } = await import("../../src/store/passphrase");
const { encryptEnvelope } = await import("../../src/store/values");
const { adoptDataKey } = await import("../../src/store/dataKey");
const { importDataKey, sealRecord } = await import("../../src/store/sealedRecord");
const { devicePut } = await import("../../src/store/deviceIdentity");
const { SEED_IMPORT_ID } = await import("../../src/store/seedImport");
const { OLDER_ROWS_DONE_ID } = await import("../../src/store/olderRows");
const { serialIdOf } = await import("../../src/store/tickets");
const { ticketNumber } = await import("../../src/store/ticketNumbers");
const { localDateString } = await import("../../src/store/calendar");
const { startCommandPipe } = await import("../../src/testing/commandPipe");

export { READ_PAGE_ROWS };

/** The identifier the host answers get_machine_id with, from data/.device-id. */
export const BENCH_DEVICE_ID = "7d3f0c9a2b6e4d18a5c1e0f9b8a7d6c5";

export const DATABASE_FILE = "morvane-records.db";

/** The filled records' data key, as Base64. */
export const BENCH_DATA_KEY = "QkVOQ0gta2V5LW9mLXRoZS1maWxsZWQtcmVjb3Jkcy0=";

export interface FillShape {
  /** Tickets of each past day. */
  perDay: number;
  /** Tickets of today, up to now. */
  today: number;
  commissionsPerDay: number;
  expensesPerDay: number;
  /** Rows per record_write. */
  batchRows: number;
  /**
   * Rows as an older version wrote them: envelopes under the device passphrase, with no data
   * key anywhere (the program makes one at its next start, as at an upgrade).
   */
  older?: boolean;
}

/** The executable folder inside a filled folder (the harness's `app`). */
export function exeDirOf(folder: string): string {
  return join(folder, "app");
}

/** A folder the window starts on without asking for folders, with the known device identifier. */
/**
 * The filled records' data key in the key file of a run whose folders are under `root`
 * (XDG_CONFIG_HOME is root/config), where a computer with no keyring entry keeps it.
 */
export function writeBenchKeyFile(root: string): void {
  const keyFolder = join(root, "config", "zuvo-duzov");
  mkdirSync(keyFolder, { recursive: true, mode: 0o700 });
  writeFileSync(join(keyFolder, "data-key"), BENCH_DATA_KEY + "\n", { mode: 0o600 });
}

export function prepareFolder(folder: string, { dataKey = true } = {}): void {
  const data = join(exeDirOf(folder), "data");
  mkdirSync(data, { recursive: true });
  if (dataKey) writeBenchKeyFile(folder);
  writeFileSync(join(data, ".device-id"), BENCH_DEVICE_ID);
  writeFileSync(
    join(exeDirOf(folder), "paths.json"),
    '{\n  "db_dir": null,\n  "backup_dir": null\n}',
  );
}

/** Copies a filled folder whose database is closed (its WAL checkpointed away). */
export function copyFolder(from: string, to: string): void {
  rmSync(to, { recursive: true, force: true });
  cpSync(from, to, { recursive: true });
}

/** Bytes of the database file and of its WAL (0 when there is none). */
export function databaseBytes(folder: string): { file: number; wal: number } {
  const file = join(exeDirOf(folder), "data", DATABASE_FILE);
  const size = (path: string) => {
    try {
      return statSync(path).size;
    } catch {
      return 0;
    }
  };
  return { file: size(file), wal: size(`${file}-wal`) };
}

/** The 365 days up to today. */
export function yearDays(now: Date = new Date()): { fromDay: string; toDay: string } {
  const first = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 364);
  return { fromDay: localDateString(first), toDay: localDateString(now) };
}

/**
 * The host's own time for the tickets of the days, page by page through the command
 * pipe: the database and the reply's JSON text, plus the pipe and Node's JSON.parse of
 * each line, without the window's bridge.
 */
export async function hostQuery(
  folder: string,
  days: { fromDay: string; toDay: string },
  limit: number,
): Promise<{ ms: number; rows: number }> {
  const pipe = await startCommandPipe(exeDirOf(folder));
  try {
    let cursor = "";
    let rows = 0;
    const began = performance.now();
    for (;;) {
      const page = (await pipe.invoke("record_query", {
        kind: "transaction",
        ...days,
        cursor,
        limit: String(limit),
      })) as { rows: unknown[]; next: string | null };
      rows += page.rows.length;
      if (page.next === null) return { ms: performance.now() - began, rows };
      cursor = page.next;
    }
  } finally {
    await pipe.close();
  }
}

const two = (n: number) => String(n).padStart(2, "0");
const PEOPLE = ["Ravi Kumar", "Anitha S", "Mohammed Irfan", "Lakshmi Travels", "Joseph D'Souza"];
const EXPENSES: [string, string | null][] = [
  ["Diesel for the generator", "Fuel"],
  ["Tea and snacks for staff", "Food"],
  ["Ticket roll paper", "Supplies"],
  ["Cleaning", null],
];

/**
 * Writes the days of a store newest first, each day whole and in the order of its
 * moments, so a later fillTo() continues with older days and every day's rows keep
 * their insertion order. One filler per folder; the pipe is open only while filling.
 */
export class RecordFiller {
  private tickets = 0;
  /** Days before today already written; -1 when not even today is. */
  private lastDay = -1;
  private batch: RowWrite[] = [];
  private inFlight: Promise<unknown> = Promise.resolve();
  private pipe: CommandPipe | undefined;
  batches = 0;

  constructor(
    readonly folder: string,
    private readonly shape: FillShape,
    private readonly now: Date = new Date(),
  ) {
    adoptDeviceId(BENCH_DEVICE_ID);
  }

  get written(): number {
    return this.tickets;
  }

  /**
   * The device row, the import marker and the key's check row, as the program writes them
   * at its first start; and, for rows sealed under the data key, the marker that no older row
   * is left, as that start leaves it, so the window does not page through every row for
   * older ones while it sells.
   */
  async writeStartRows(): Promise<void> {
    await this.open();
    const key = await importDataKey(BENCH_DATA_KEY);
    const at = this.now.toISOString();
    const marker = JSON.stringify({ imported_at: at, records: 0 });
    const check = await sealRecord(key, "venue_key", "check", "the filled records' key");
    const checkRow: RowWrite = {
      op: "put",
      kind: "venue_key" as RowWrite["kind"],
      id: "check",
      day: "",
      created: "",
      body: check,
    };
    const olderDone = JSON.stringify({ at, done: 0, total: 0, rewritten: 0, finished: true });
    this.push([
      ...(this.shape.older
        ? []
        : [checkRow, await this.put("meta", OLDER_ROWS_DONE_ID, olderDone, { expect: null })]),
      devicePut(BENCH_DEVICE_ID, null),
      await this.put("meta", SEED_IMPORT_ID, marker, { created: at, expect: null }),
    ]);
    await this.flush();
  }

  /** Adds whole days (the oldest maybe partly) until `total` tickets are stored. */
  async fillTo(total: number): Promise<void> {
    await this.open();
    while (this.tickets < total) {
      const daysBack = this.lastDay + 1;
      const wanted = daysBack === 0 ? this.shape.today : this.shape.perDay;
      const count = Math.min(wanted, total - this.tickets);
      this.push(await this.dayRows(daysBack, count));
      this.lastDay = daysBack;
      this.tickets += count;
      if (this.batch.length >= this.shape.batchRows) await this.send(this.shape.batchRows);
    }
    await this.flush();
  }

  /**
   * Takes away the marker that no older row is left, as a restore does: the next start of the
   * window looks at every row again, in the background, while the counter sells.
   */
  async forgetOlderRowsDone(): Promise<void> {
    await this.open();
    this.push([{ op: "delete", kind: "meta", id: OLDER_ROWS_DONE_ID }]);
    await this.flush();
  }

  /** The host's own count of the kind's rows. */
  async count(kind: string): Promise<number> {
    await this.open();
    return Number(await this.pipe!.invoke("record_count", { kind, fromDay: "", toDay: "" }));
  }

  /** Ends the pipe: its connection closes and SQLite folds the WAL into the file. */
  async close(): Promise<void> {
    await this.flush();
    await this.pipe?.close();
    this.pipe = undefined;
  }

  /** The row of a record: sealed under the data key, or as an older version sealed it. */
  private put(
    kind: RowWrite["kind"],
    id: string,
    plain: string,
    place: { day?: string; created?: string; expect?: string | null },
  ): Promise<RowWrite> {
    if (!this.shape.older) return sealedPut(kind, id, plain, place);
    return Promise.resolve({
      op: "put",
      kind,
      id,
      day: place.day ?? "",
      created: place.created ?? "",
      body: encryptEnvelope(plain),
      ...(place.expect === undefined ? {} : { expect: place.expect }),
    });
  }

  private async open() {
    this.pipe ??= await startCommandPipe(exeDirOf(this.folder));
    adoptDataKey(await importDataKey(BENCH_DATA_KEY));
  }

  private push(rows: RowWrite[]) {
    for (const row of rows) this.batch.push(row);
  }

  /** Sends the first `rows` of the batch; the next batch is sealed while this one is written. */
  private async send(rows: number) {
    const part = this.batch.splice(0, rows);
    await this.inFlight;
    this.batches += 1;
    this.inFlight = this.pipe!.invoke("record_write", { batch: JSON.stringify(part) });
  }

  private async flush() {
    while (this.batch.length > 0) await this.send(this.shape.batchRows);
    await this.inFlight;
  }

  /** The day's serial, its tickets in time order, its commissions and expenses. */
  private async dayRows(daysBack: number, count: number): Promise<RowWrite[]> {
    const midnight = new Date(
      this.now.getFullYear(),
      this.now.getMonth(),
      this.now.getDate() - daysBack,
    );
    const day = localDateString(midnight);
    const serial = serialIdOf(day);
    const rows: RowWrite[] = [await this.put("serial", serial, String(count), { day })];
    // Past days: the counter's hours, 09:00 to 18:00; today: the tickets up to now.
    const opening = midnight.getTime() + 9 * 3_600_000;
    const sinceMidnight = this.now.getTime() - midnight.getTime();
    const step =
      daysBack === 0 ? Math.min(36_000, sinceMidnight / (count + 1)) : (9 * 3_600_000) / count;
    for (let k = 0; k < count; k++) {
      const at = new Date(
        daysBack === 0 ? this.now.getTime() - (count - k) * step : opening + Math.floor(k * step),
      ).toISOString();
      const members = 1 + ((k * 7 + daysBack) % 6);
      const ticket: Transaction = {
        ticket_number: ticketNumber(serial, k + 1, null),
        transaction_date: at,
        member_count: members,
        member_price: 100,
        total_amount: members * 100,
        currency: "INR",
        payment_method: k % 3 === 0 ? "upi" : "cash",
        notes: null,
        id: crypto.randomUUID(),
        total_persons: members,
        created_at: at,
      };
      rows.push(
        await this.put("transaction", ticket.id, JSON.stringify(ticket), { day, created: at }),
      );
    }
    const noon = new Date(midnight.getTime() + 12 * 3_600_000).toISOString();
    for (let k = 0; k < this.shape.commissionsPerDay; k++) {
      const commission: Commission = {
        person_name: PEOPLE[(k + daysBack) % PEOPLE.length]!,
        phone: `98450 ${two(k)}${two(daysBack % 100)}1`,
        amount: 150 + ((k + daysBack) % 7) * 25,
        currency: "INR",
        date: day,
        notes: k % 2 ? "Group booking" : null,
        id: crypto.randomUUID(),
        created_at: noon,
      };
      rows.push(
        await this.put("commission", commission.id, JSON.stringify(commission), {
          day,
          created: noon,
        }),
      );
    }
    for (let k = 0; k < this.shape.expensesPerDay; k++) {
      const [description, category] = EXPENSES[(k + daysBack) % EXPENSES.length]!;
      const expense: Expense = {
        description,
        amount: 80 + ((k + daysBack) % 5) * 12.5,
        currency: "INR",
        category,
        date: day,
        notes: null,
        id: crypto.randomUUID(),
        created_at: noon,
      };
      rows.push(
        await this.put("expense", expense.id, JSON.stringify(expense), { day, created: noon }),
      );
    }
    return rows;
  }
}
