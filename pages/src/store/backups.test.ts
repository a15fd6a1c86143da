// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  backupNow,
  buildBackupDocument,
  deleteBackup,
  listBackups,
  newestRestorableBackup,
  restoreBackup,
} from "./backups";
import { subscribeToChanges } from "./changes";
import { ADMIN_ID, getCredentials, saveCredentials, signIn } from "./credentials";
import { addCommission, addExpense, getCommissions, getExpenses } from "./entries";
import { sealWithPassphrase } from "./envelope";
import { getMessagingChannel, saveMessagingChannel } from "./messaging";
import { adoptDeviceId, devicePassphrase } from "./passphrase";
import { readRecordText } from "./recordIo";
import type { RecordRow } from "./rows";
import { fallbackPassphrase } from "./secrets";
import { getSettings, saveSettings } from "./settings";
import { databaseBackupText, installFakeHost, type FakeHost } from "../testing/fakeHost";
import { freshStore, type FreshStore } from "../testing/freshStore";
import { getReprints, getVoids, recordReprint, voidTicket } from "./ticketMistakes";
import { addTransaction, getTransactions, type NewTransaction } from "./tickets";
import { encryptEnvelope } from "./values";
import { openBackupDocument } from "./backupDocument";

const START = Date.parse("2025-03-14T04:30:00.000Z");
const MACHINE = "4c4c4544-0042-3610-8053-b7c04f4d3732";
const originalTz = process.env.TZ;

let store: FreshStore;
beforeEach(() => {
  store = freshStore();
  adoptDeviceId(MACHINE);
  process.env.TZ = "Asia/Kolkata";
  vi.useFakeTimers({ now: START, toFake: ["Date"] });
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  process.env.TZ = originalTz;
});

const ticket = { member_count: 1, total_amount: 100 } as NewTransaction;

async function someRecords(): Promise<void> {
  await saveSettings({ currency: "USD" });
  const sold = await addTransaction(ticket);
  await recordReprint(sold.ticket_number, "Counter");
  await voidTicket({ ticketNumber: sold.ticket_number, reason: "Party left", by: "operator" });
  await addCommission({ person_name: "Ravi", date: "2025-03-14" } as never);
  await addExpense({ description: "Tea", date: "2025-03-14" } as never);
  await saveCredentials({ username: "manager", password: "pass-1234" });
}

async function everything() {
  return {
    settings: await getSettings(),
    transactions: await getTransactions(),
    commissions: await getCommissions(),
    expenses: await getExpenses(),
    voids: await getVoids(),
    reprints: await getReprints(),
    username: (await getCredentials()).username,
  };
}

/** Changes every kind of record after a backup, to see which come back. */
async function laterChanges(): Promise<void> {
  await saveSettings({ currency: "EUR" });
  await recordReprint((await addTransaction(ticket)).ticket_number, "Counter");
  await addExpense({ description: "Lamp", date: "2025-03-14" } as never);
  await saveCredentials({ username: "someone", password: "else-123" });
  await saveMessagingChannel("sms", { senderId: "LATER" });
  await signIn("someone", "else-123", true);
}

async function expectRestoredWhatStays(): Promise<void> {
  const after = await everything();
  expect(after.settings.currency).toBe("USD");
  expect(after.transactions).toHaveLength(1);
  // The void and the reprint of the backup's ticket come back; the later reprint goes.
  expect(after.voids.map((v) => [v.ticket_number, v.reason])).toEqual([
    ["20250314-ZUVO-001", "Party left"],
  ]);
  expect(after.reprints.map((r) => r.ticket_number)).toEqual(["20250314-ZUVO-001"]);
  expect(after.expenses.map((e) => e.description)).toEqual(["Tea"]);
  expect(after.username).toBe("manager");
  expect(await signIn("manager", "pass-1234")).toBe(true);
  // Serials, token and messaging are not part of a backup: they stay as they are.
  expect(await getMessagingChannel("sms")).toEqual({ senderId: "LATER" });
  expect(await store.rows.read("token", ADMIN_ID)).not.toBeNull();
  expect((await addTransaction(ticket)).ticket_number).toBe("20250314-ZUVO-003");
}

describe("buildBackupDocument", () => {
  it("envelopes the records, hashed credentials included, and nothing else", async () => {
    await someRecords();
    await signIn("manager", "pass-1234", true);
    const document = JSON.parse((await openBackupDocument(await buildBackupDocument()))!) as Record<
      string,
      unknown
    >;
    expect(Object.keys(document)).toEqual([
      "timestamp",
      "settings",
      "transactions",
      "commissions",
      "expenses",
      "voids",
      "reprints",
      "closes",
      "reopens",
      "credentials",
    ]);
    const { username, ...now } = await everything();
    expect(document).toMatchObject({ timestamp: new Date(START).toISOString(), ...now });
    expect(document.credentials).toMatchObject({ username });
    expect(JSON.stringify(document)).not.toContain("pass-1234");
  });
});

describe("without the host", () => {
  it("keeps the ten newest and each recent day's newest, and lists them newest first", async () => {
    vi.setSystemTime(START - 86_400_000); // the day before
    await backupNow();
    for (let i = 0; i < 11; i++) {
      vi.setSystemTime(START + i * 1000);
      await backupNow();
    }
    const list = await listBackups();
    expect(list.map((b) => b.key)).toEqual([
      ...Array.from({ length: 10 }, (_, i) => `zq_backup_${START + (10 - i) * 1000}`),
      `zq_backup_${START - 86_400_000}`,
    ]);
    expect(list[0]).toEqual({
      key: `zq_backup_${START + 10_000}`,
      timestamp: "2025-03-14T04:30:10.000Z",
      label: "14 Mar 2025, 10:00:10 am",
    });
  });

  it("restores the records in one write, announced once", async () => {
    await someRecords();
    const key = (await backupNow())!;
    await laterChanges();
    const listener = vi.fn();
    const stop = subscribeToChanges(listener);
    expect(await restoreBackup(key)).toEqual({ ok: true });
    stop();
    expect(listener).toHaveBeenCalledOnce();
    await expectRestoredWhatStays();
  });

  it("deleteBackup removes it", async () => {
    const key = (await backupNow())!;
    await deleteBackup(key);
    expect(await listBackups()).toEqual([]);
  });
});

describe("restoring a backup document", () => {
  let host: FakeHost;
  beforeEach(() => {
    host = installFakeHost(MACHINE);
  });
  afterEach(() => host.uninstall());

  function documentFile(name: string, plain: string, passphrase = devicePassphrase(MACHINE)) {
    host.backupFolder.set(name, sealWithPassphrase("ZQ1:" + plain, passphrase));
    return name;
  }

  it("of an older version, in place of the current records", async () => {
    await someRecords();
    const name = documentFile(
      "backup_1.bak",
      (await openBackupDocument(await buildBackupDocument()))!,
    );
    await laterChanges();
    expect(await restoreBackup(name)).toEqual({ ok: true });
    await expectRestoredWhatStays();
  });

  it("empties a list that is empty in it and leaves one it lacks", async () => {
    await someRecords();
    const name = documentFile("backup_2.bak", '{"expenses":[],"commissions":null}');
    expect(await restoreBackup(name)).toEqual({ ok: true });
    expect(await getExpenses()).toEqual([]);
    expect(await getCommissions()).toHaveLength(1);
    expect((await getCredentials()).username).toBe("manager");
  });

  it("hashes credentials from before hashing on the way in", async () => {
    const name = documentFile(
      "backup_3.bak",
      '{"credentials":{"username":"old","password":"old-pass"}}',
      fallbackPassphrase,
    );
    expect(await restoreBackup(name)).toEqual({ ok: true });
    expect(await readRecordText("credentials", ADMIN_ID)).not.toContain("old-pass");
    expect(await signIn("old", "old-pass")).toBe(true);
  });

  it.each([
    ["a missing file", () => "backup_9.bak", /backup_9\.bak/],
    [
      "an empty file",
      () => (host.backupFolder.set("backup_4.bak", ""), "backup_4.bak"),
      /missing or empty/,
    ],
    [
      "a file of another computer",
      () => documentFile("backup_5.bak", "{}", devicePassphrase("other-machine-0001")),
      /made on another computer/,
    ],
    ["a file that is not JSON inside", () => documentFile("backup_6.bak", "{oops"), /damaged/],
    [
      "a list that is not a list",
      () => documentFile("backup_7.bak", '{"expenses":{}}'),
      /expenses are not a list/,
    ],
    [
      "unreadable credentials",
      () => documentFile("backup_8.bak", '{"settings":{},"credentials":{"username":1}}'),
      /credentials cannot be read/,
    ],
  ])("refuses %s with the reason, changing nothing", async (_name, backup, reason) => {
    await someRecords();
    const before = await everything();
    const listener = vi.fn();
    const stop = subscribeToChanges(listener);
    const outcome = await restoreBackup(backup());
    stop();
    // eslint-disable-next-line @typescript-eslint/no-unsafe-assignment -- vitest types its asymmetric matchers as any
    expect(outcome).toEqual({ ok: false, reason: expect.stringMatching(reason) });
    expect(await everything()).toEqual(before);
    expect(listener).not.toHaveBeenCalled();
  });
});

describe("with the host", () => {
  let host: FakeHost;
  beforeEach(() => {
    host = installFakeHost(MACHINE);
  });
  afterEach(() => host.uninstall());

  it("asks the host for a backup and passes on its answer: a name, or null when nothing changed", async () => {
    await someRecords();
    expect(await backupNow()).toBe(`backup_${START}.bak`);
    vi.setSystemTime(START + 1000);
    expect(await backupNow()).toBeNull();
    expect(host.callsOf("record_backup")).toHaveLength(2);
    expect(host.callsOf("save_backup_file")).toEqual([]);
  });

  it.each([
    ["backup_1718000000000 - Copy.bak", "2024-06-10T06:13:20.000Z"],
    ["backup_1718000000000.bak.bak", "2024-06-10T06:13:20.000Z"],
    ["backup_backup_1718000000000.bak", "1970-01-01T00:00:00.000Z"],
    ["backup_manual.bak", "1970-01-01T00:00:00.000Z"],
  ])("lists %s at the moment its leading digits give", async (name, timestamp) => {
    host.backupFolder.set(name, "x");
    const [line] = await listBackups();
    expect(line).toMatchObject({ key: name, timestamp });
  });

  it("restores a database backup's kinds through the host, announced once", async () => {
    await someRecords();
    const name = (await backupNow())!;
    await laterChanges();
    const listener = vi.fn();
    const stop = subscribeToChanges(listener);
    expect(await restoreBackup(name)).toEqual({ ok: true });
    stop();
    expect(listener).toHaveBeenCalledOnce();
    expect(host.callsOf("restore_backup_file")).toEqual([
      {
        command: "restore_backup_file",
        args: {
          filename: name,
          kinds:
            "settings,credentials,transaction,day_total,ticket_void,reprint,day_close,day_reopen,commission,expense",
        },
      },
    ]);
    await expectRestoredWhatStays();
  });

  it("refuses a database backup made on another computer before the host changes anything", async () => {
    await someRecords();
    const foreign: RecordRow = {
      kind: "settings",
      id: "local",
      day: "",
      created: "",
      body: sealWithPassphrase('ZQ1:{"currency":"EUR"}', devicePassphrase("other-machine-0001")),
    };
    host.backupFolder.set("backup_5.bak", databaseBackupText([foreign]));
    const outcome = await restoreBackup("backup_5.bak");
    expect(outcome).toEqual({
      ok: false,
      // eslint-disable-next-line @typescript-eslint/no-unsafe-assignment -- vitest types its asymmetric matchers as any
      reason: expect.stringContaining("made on another computer"),
    });
    expect(host.callsOf("restore_backup_file")).toEqual([]);
    expect((await getSettings()).currency).toBe("USD");
  });

  it("gives the host's reason when the file fails its check", async () => {
    host.backupFolder.set("backup_6.bak", "SQLite format 3\u0000 {broken");
    const outcome = await restoreBackup("backup_6.bak");
    expect(outcome).toEqual({
      ok: false,
      // eslint-disable-next-line @typescript-eslint/no-unsafe-assignment -- vitest types its asymmetric matchers as any
      reason: expect.stringContaining("fails the integrity check"),
    });
  });

  it("passes a failing host call of backupNow and deleteBackup to the caller", async () => {
    host.failing.set("record_backup", "No space left on device (os error 28)");
    await expect(backupNow()).rejects.toBe("No space left on device (os error 28)");
    host.failing.set("delete_backup_file", "Permission denied (os error 13)");
    await expect(deleteBackup("backup_1.bak")).rejects.toBe("Permission denied (os error 13)");
  });

  it("finds the newest backup that passes the checks; a damaged database takes only a database copy", async () => {
    await someRecords();
    const good = (await backupNow())!;
    const foreign = databaseBackupText([
      {
        kind: "expense",
        id: "e",
        day: "",
        created: "",
        body: sealWithPassphrase("ZQ1:{}", "other"),
      },
    ]);
    host.backupFolder.set(`backup_${START + 3}.bak`, foreign);
    host.backupFolder.set(`backup_${START + 2}.bak`, "SQLite format 3\u0000 broken");
    host.backupFolder.set(`backup_${START + 1}.bak`, encryptEnvelope("{}"));
    expect((await newestRestorableBackup())?.key).toBe(`backup_${START + 1}.bak`);
    expect((await newestRestorableBackup(true))?.key).toBe(good);
    host.backupFolder.delete(good);
    expect(await newestRestorableBackup(true)).toBeNull();
  });
});
