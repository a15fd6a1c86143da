// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import {
  addTransaction,
  backupNow,
  defaultSettings,
  getSettings,
  getTransactions,
  listBackups,
  restoreBackup,
} from "../store";
import { installFakeHost, type FakeHost } from "../testing/fakeHost";
import { freshStore } from "../testing/freshStore";
import type { BackupDuzov, Settings } from "../store/types";
import { backupName, backupPlace, switchCountingMode, type ModeSwitchLedger } from "./modeSwitch";

const edited: Settings = { ...defaultSettings, member_price: 130 };

const ticket = {
  transaction_date: new Date().toISOString(),
  member_count: 2,
  member_price: 100,
  total_amount: 200,
  currency: "INR",
  payment_method: "cash",
  notes: null,
} as const;

/** A ledger that notes each call in order; a step named in failing rejects. */
function recordingLedger(
  options: { failing?: string; made?: string | null; listed?: BackupDuzov[] } = {},
) {
  const calls: string[] = [];
  const step =
    <T>(name: string, result: T) =>
    async (...args: unknown[]): Promise<T> => {
      calls.push(args.length ? `${name} ${JSON.stringify(args[0])}` : name);
      if (options.failing === name) throw new Error(`${name} refused: disk full`);
      return result;
    };
  const listed = options.listed ?? [];
  const ledger: ModeSwitchLedger = {
    backupNow: step("backup", options.made === undefined ? "backup_1.bak" : options.made),
    listBackups: step("list", listed),
    clearTransactionsAndSerials: step("clear", undefined),
    saveSettings: step("save", { ...edited, member_mode: "adult_child" }),
  };
  return { ledger, calls };
}

const line = (key: string): BackupDuzov => ({ key, timestamp: "", label: `label of ${key}` });

describe("a counting mode switch", () => {
  it("backs up, then clears, then saves the edited settings with the new mode", async () => {
    const { ledger, calls } = recordingLedger({ listed: [line("backup_1.bak")] });
    const outcome = await switchCountingMode(edited, "adult_child", ledger);
    expect(calls.map((c) => c.split(" ")[0])).toEqual(["backup", "list", "clear", "save"]);
    expect(JSON.parse(calls[3]!.slice("save ".length))).toMatchObject({
      member_mode: "adult_child",
      member_price: 130,
    });
    expect(outcome).toMatchObject({ ok: true, backup: line("backup_1.bak") });
  });

  it("names the newest backup when nothing changed since it", async () => {
    const { ledger } = recordingLedger({
      made: null,
      listed: [line("backup_9.bak"), line("backup_5.bak")],
    });
    const outcome = await switchCountingMode(edited, "male_female_child", ledger);
    expect(outcome.ok && outcome.backup?.key).toBe("backup_9.bak");
  });

  it.each([
    ["backup", ["backup"], false],
    ["clear", ["backup", "list", "clear"], false],
    ["save", ["backup", "list", "clear", "save"], true],
  ])("stops where the %s fails and says what was done", async (failing, steps, cleared) => {
    const { ledger, calls } = recordingLedger({ failing });
    const outcome = await switchCountingMode(edited, "adult_child", ledger);
    expect(calls.map((c) => c.split(" ")[0])).toEqual(steps);
    expect(outcome).toMatchObject({ ok: false, cleared });
    expect(!outcome.ok && outcome.reason).toContain(`${failing} refused: disk full`);
  });
});

describe("a counting mode switch on the record store", () => {
  let host: FakeHost | undefined;
  beforeEach(() => {
    freshStore();
  });
  afterEach(() => {
    host?.uninstall();
    host = undefined;
  });

  it("keeps the cleared tickets in a browser backup that restores them", async () => {
    await addTransaction(ticket);
    await addTransaction(ticket);
    const outcome = await switchCountingMode(edited, "adult_child", undefined);
    expect(outcome.ok).toBe(true);
    expect(await getTransactions()).toEqual([]);
    expect(await getSettings()).toMatchObject({ member_mode: "adult_child", member_price: 130 });
    const next = await addTransaction(ticket);
    expect(next.ticket_number).toMatch(/-ZUVO-001$/);

    const [backup] = await listBackups();
    expect(outcome.ok && outcome.backup?.key).toBe(backup?.key);
    expect(await restoreBackup(backup!.key)).toEqual({ ok: true });
    expect((await getTransactions()).map((t) => t.ticket_number)).toEqual([
      expect.stringMatching(/-ZUVO-002$/),
      expect.stringMatching(/-ZUVO-001$/),
    ]);
  });

  it("under the host, clears nothing when the backup file cannot be written", async () => {
    host = installFakeHost();
    host.failing.set("record_backup", "cannot write /data/backups/backup_1.bak: disk full");
    await addTransaction(ticket);
    const outcome = await switchCountingMode(edited, "adult_child");
    expect(outcome).toMatchObject({ ok: false, cleared: false });
    expect(!outcome.ok && outcome.reason).toContain("/data/backups/backup_1.bak: disk full");
    expect(await getTransactions()).toHaveLength(1);
    expect((await getSettings()).member_mode).toBe("members");
  });

  it("under the host, names the newest backup when nothing changed since it", async () => {
    host = installFakeHost();
    await addTransaction(ticket);
    const earlier = await backupNow();
    const outcome = await switchCountingMode(edited, "adult_child");
    expect(outcome.ok && outcome.backup?.key).toBe(earlier);
    expect([...host.backupFolder.keys()]).toEqual([earlier]);
    expect(await getTransactions()).toEqual([]);
  });
});

describe("where the backup is said to be", () => {
  it.each([
    [false, null, "in this browser's own storage (Admin → Backup)"],
    [true, { backup_dir: "D:\\Duzov\\backups" }, "in the folder D:\\Duzov\\backups"],
    [true, null, "in the backup folder"],
  ])("under the host %s with %j: %s", (underHost, paths, text) => {
    expect(backupPlace(underHost, paths)).toBe(text);
  });

  it.each([
    [line("backup_17.bak"), "the backup backup_17.bak"],
    [line("zq_backup_17"), "the backup of label of zq_backup_17"],
    [null, "the newest backup"],
  ])("%j is %s", (backup, text) => {
    expect(backupName(backup)).toBe(text);
  });
});
