import { describe, expect, it } from "vitest";
import type { BackupDuzov } from "../store/types";
import {
  backupCreatedText,
  lineBadges,
  makeBackup,
  restoreScope,
  restoreWithSafetyBackup,
  type BackupLedger,
} from "./backupActions";

const line = (key: string): BackupDuzov => ({ key, timestamp: "", label: `label of ${key}` });

function ledger(failing: { backup?: string; restore?: string } = {}) {
  const steps: string[] = [];
  const fake: BackupLedger = {
    backupNow: async (options) => {
      steps.push(`backup keeping ${options?.keep ?? "-"}`);
      // eslint-disable-next-line @typescript-eslint/only-throw-error -- the host rejects with its error text, a string
      if (failing.backup) throw failing.backup;
      return "backup_9.bak";
    },
    listBackups: async () => {
      steps.push("list");
      return [line("backup_9.bak"), line("backup_5.bak")];
    },
    restoreBackup: async (key) => {
      steps.push(`restore ${key}`);
      return failing.restore ? { ok: false, reason: failing.restore } : { ok: true };
    },
    backupTicketCount: async () => 3,
  };
  return { fake, steps };
}

describe("the restore", () => {
  it("backs the current data up first, keeping the backup it restores", async () => {
    const { fake, steps } = ledger();
    const result = await restoreWithSafetyBackup(fake, "backup_5.bak");
    expect(steps).toEqual(["backup keeping backup_5.bak", "restore backup_5.bak", "list"]);
    expect(result).toMatchObject({
      ok: true,
      list: [{ key: "backup_9.bak" }, { key: "backup_5.bak" }],
    });
  });

  it("restores nothing when that backup fails", async () => {
    const { fake, steps } = ledger({ backup: "the backup folder is read-only" });
    const result = await restoreWithSafetyBackup(fake, "backup_5.bak");
    expect(steps).not.toContain("restore backup_5.bak");
    expect(result).toMatchObject({
      ok: false,
      reason:
        "Nothing was restored: the backup of the current data failed (the backup folder is read-only).",
    });
  });

  it("passes a refusal on", async () => {
    const { fake } = ledger({ restore: "The backup backup_5.bak is damaged." });
    expect(await restoreWithSafetyBackup(fake, "backup_5.bak")).toMatchObject({
      ok: false,
      reason: "The backup backup_5.bak is damaged.",
    });
  });

  it.each([
    [undefined, "counting its transactions…"],
    [null, "its transactions could not be counted"],
    [1, "1 transaction"],
    [240, "240 transactions"],
  ])("names the backup's moment and its %s tickets", (tickets, held) => {
    expect(restoreScope(line("backup_5.bak"), tickets)).toBe(
      `This backup holds the data of label of backup_5.bak (${held}). Everything now stored is replaced; a backup of the current data is made first.`,
    );
  });
});

describe("Backup Now and the list", () => {
  it("lists again after the backup and counts what is listed", async () => {
    const { fake, steps } = ledger();
    const list = await makeBackup(fake);
    expect(steps).toEqual(["backup keeping -", "list"]);
    expect(backupCreatedText(list.length)).toBe("Backup created — 2 backup(s) stored.");
  });

  it("marks the first line Latest and the lines beyond the ten newest as daily backups", () => {
    expect([0, 1, 9, 10, 16].map(lineBadges)).toEqual([
      { latest: true, daily: false },
      { latest: false, daily: false },
      { latest: false, daily: false },
      { latest: false, daily: true },
      { latest: false, daily: true },
    ]);
  });
});
