// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  backupNow,
  buildBackupDocument,
  deleteBackup,
  listBackups,
  restoreBackup,
  silentLocalBackup,
} from "./backups";
import { CREDENTIALS_KEY, getCredentials, saveCredentials, signIn } from "./credentials";
import { sealWithPassphrase } from "./envelope";
import { DEVICE_ID_KEY, devicePassphrase, scrambleDeviceId } from "./passphrase";
import {
  addCommission,
  addExpense,
  addTransaction,
  getCommissions,
  getExpenses,
  getSettings,
  getTransactions,
  saveSettings,
} from "./records";
import { nextTicketNumber } from "./serial";
import { installFakeHost, type FakeHost } from "./testing/fake-host";
import { freshStore, type FreshStore } from "./testing/fresh-store";
import { decryptEnvelope, readValue, subscribeToChanges } from "./values";

const START = Date.parse("2025-03-14T04:30:00.000Z");
const originalTz = process.env.TZ;

let store: FreshStore;
beforeEach(() => {
  store = freshStore();
  process.env.TZ = "Asia/Kolkata";
  vi.useFakeTimers({ now: START, toFake: ["Date"] });
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  process.env.TZ = originalTz;
});

function someRecords(): void {
  saveSettings({ currency: "USD" });
  addTransaction({ ticket_number: nextTicketNumber() } as never);
  addCommission({ person_name: "Ravi", date: "2025-03-14" } as never);
  addExpense({ description: "Tea", date: "2025-03-14" } as never);
  saveCredentials({ username: "manager", password: "pass-1234" });
}

function localBackupKeys(): string[] {
  return Array.from({ length: store.local.length }, (_, i) => store.local.key(i)!)
    .filter((key) => key.startsWith("zq_backup_"))
    .sort();
}

describe("buildBackupDocument", () => {
  it("envelopes the five records, hashed credentials included, and nothing else", () => {
    someRecords();
    signIn("manager", "pass-1234", true);
    const document = JSON.parse(decryptEnvelope(buildBackupDocument())!) as Record<string, unknown>;
    expect(Object.keys(document)).toEqual([
      "timestamp",
      "settings",
      "transactions",
      "commissions",
      "expenses",
      "credentials",
    ]);
    expect(document).toMatchObject({
      timestamp: new Date(START).toISOString(),
      settings: getSettings(),
      transactions: getTransactions(),
      commissions: getCommissions(),
      expenses: getExpenses(),
      credentials: getCredentials(),
    });
    expect(JSON.stringify(document)).not.toContain("pass-1234");
  });
});

describe("without the host", () => {
  it("keeps the ten newest local backups and lists them newest first", async () => {
    for (let i = 0; i < 11; i++) {
      vi.setSystemTime(START + i * 1000);
      await backupNow();
    }
    expect(localBackupKeys()).toHaveLength(10);
    expect(localBackupKeys()).not.toContain(`zq_backup_${START}`);
    const list = await listBackups();
    expect(list.map((b) => b.key)).toEqual(
      Array.from({ length: 10 }, (_, i) => `zq_backup_${START + (10 - i) * 1000}`),
    );
    expect(list[0]).toEqual({
      key: `zq_backup_${START + 10_000}`,
      timestamp: "2025-03-14T04:30:10.000Z",
      label: "14 Mar 2025, 10:00:10 am",
    });
  });

  it("a full storage makes backupNow fail and silentLocalBackup do nothing", async () => {
    someRecords();
    store = freshStore(store.local.bytesUsed * 1.5); // room for the records, not for a copy
    someRecords();
    await expect(backupNow()).rejects.toThrow(/quota/i);
    expect(() => silentLocalBackup()).not.toThrow();
    expect(localBackupKeys()).toEqual([]);
  });

  it("deleteBackup removes the key", async () => {
    await backupNow();
    await deleteBackup(`zq_backup_${START}`);
    expect(await listBackups()).toEqual([]);
  });
});

describe("with the host", () => {
  let host: FakeHost;
  beforeEach(() => {
    host = installFakeHost();
  });
  afterEach(() => host.uninstall());

  it("writes backup files, prunes to ten, and lists them in the host's order", async () => {
    // A name without a number sorts before the digits in descending order, so it
    // counts as the newest and stays.
    host.backupFolder.set("backup_old.bak", "x");
    for (let i = 0; i < 11; i++) {
      vi.setSystemTime(START + i);
      await backupNow();
    }
    expect(host.backupFolder.size).toBe(10);
    expect(host.backupFolder.has("backup_old.bak")).toBe(true);
    expect(host.backupFolder.has(`backup_${START + 1}.bak`)).toBe(false);
    expect(localBackupKeys()).toEqual([]);
    const list = await listBackups();
    expect(list.map((b) => b.key).slice(0, 2)).toEqual([
      "backup_old.bak",
      `backup_${START + 10}.bak`,
    ]);
    expect(list.at(-1)!.key).toBe(`backup_${START + 2}.bak`);
  });

  it("lists a file name without a number at the moment 0", async () => {
    host.backupFolder.set("backup_manual.bak", "x");
    expect(await listBackups()).toEqual([
      {
        key: "backup_manual.bak",
        timestamp: "1970-01-01T00:00:00.000Z",
        label: "01 Jan 1970, 05:30:00 am",
      },
    ]);
  });

  it.each([
    ["backup_1718000000000 - Copy.bak", "2024-06-10T06:13:20.000Z"],
    ["backup_1718000000000.bak.bak", "2024-06-10T06:13:20.000Z"],
    ["backup_backup_1718000000000.bak", "1970-01-01T00:00:00.000Z"],
    ["old.bak", "1970-01-01T00:00:00.000Z"],
  ])("reads the moment of %s from the digits that lead its name", async (name, timestamp) => {
    host.backupFolder.set(name, "x");
    const [line] = await listBackups();
    expect(line).toMatchObject({ key: name, timestamp });
  });

  it("silentLocalBackup writes a local key even with the host, not listed there", async () => {
    silentLocalBackup();
    expect(localBackupKeys()).toEqual([`zq_backup_${START}`]);
    expect(await listBackups()).toEqual([]);
  });

  it("passes a failing host call to the caller", async () => {
    host.failing.set("save_backup_file", "No space left on device (os error 28)");
    await expect(backupNow()).rejects.toBe("No space left on device (os error 28)");
    host.failing.set("delete_backup_file", "Permission denied (os error 13)");
    await expect(deleteBackup("backup_1.bak")).rejects.toBe("Permission denied (os error 13)");
  });

  it("restores the five records, announcing each, and leaves the counters", async () => {
    someRecords();
    await backupNow();
    const backup = `backup_${START}.bak`;
    saveSettings({ currency: "EUR" });
    addTransaction({ ticket_number: nextTicketNumber() } as never);
    saveCredentials({ username: "someone", password: "else-123" });
    const listener = vi.fn();
    const stop = subscribeToChanges(listener);
    expect(await restoreBackup(backup)).toBe(true);
    stop();
    expect(listener).toHaveBeenCalledTimes(5);
    expect(getSettings().currency).toBe("USD");
    expect(getTransactions()).toHaveLength(1);
    expect(signIn("manager", "pass-1234")).toBe(true);
    expect(nextTicketNumber()).toBe("20250314-ZUVO-003");
  });

  function fileWith(document: Record<string, unknown>): string {
    const name = `backup_${START + 1}.bak`;
    host.backupFolder.set(
      name,
      sealWithPassphrase("ZQ1:" + JSON.stringify(document), devicePassphrase("other-machine-0001")),
    );
    return name;
  }

  it.each([
    ["a missing file", () => "backup_1.bak"],
    ["an empty file", () => (host.backupFolder.set("backup_2.bak", ""), "backup_2.bak")],
    ["a file of another machine", () => fileWith({ expenses: [] })],
    [
      "a file that is not JSON inside",
      () => {
        host.backupFolder.set(
          "backup_3.bak",
          sealWithPassphrase("ZQ1:{oops", devicePassphrase("4c4c4544-0042-3610-8053-b7c04f4d3732")),
        );
        return "backup_3.bak";
      },
    ],
  ])("gives false for %s and changes nothing", async (_name, backup) => {
    vi.spyOn(console, "warn").mockImplementation(() => {});
    store.local.setItem(DEVICE_ID_KEY, scrambleDeviceId("4c4c4544-0042-3610-8053-b7c04f4d3732"));
    someRecords();
    const before = JSON.stringify(Object.entries(store.local));
    const snapshot = [getSettings(), getTransactions(), getExpenses(), getCredentials().username];
    expect(await restoreBackup(backup())).toBe(false);
    expect([getSettings(), getTransactions(), getExpenses(), getCredentials().username]).toEqual(
      snapshot,
    );
    expect(JSON.stringify(Object.entries(store.local))).toBe(before);
  });

  it("an empty list in the backup empties the list; a missing member leaves its record", async () => {
    someRecords();
    const before = readValue(CREDENTIALS_KEY);
    const name = `backup_${START + 5}.bak`;
    // No device identifier is stored, so the fallback passphrase is in force.
    const { fallbackPassphrase } = await import("./secrets");
    host.backupFolder.set(
      name,
      sealWithPassphrase('ZQ1:{"expenses":[],"commissions":null}', fallbackPassphrase),
    );
    expect(await restoreBackup(name)).toBe(true);
    expect(getExpenses()).toEqual([]);
    expect(getCommissions()).toHaveLength(1);
    expect(readValue(CREDENTIALS_KEY)).toBe(before);
  });

  it("a backup from before hashing restores credentials as a hash that signs in", async () => {
    const { fallbackPassphrase } = await import("./secrets");
    const name = `backup_${START + 6}.bak`;
    host.backupFolder.set(
      name,
      sealWithPassphrase(
        'ZQ1:{"credentials":{"username":"old","password":"old-pass"}}',
        fallbackPassphrase,
      ),
    );
    expect(await restoreBackup(name)).toBe(true);
    expect(readValue(CREDENTIALS_KEY)).not.toContain("old-pass");
    expect(signIn("old", "old-pass")).toBe(true);
  });
});
