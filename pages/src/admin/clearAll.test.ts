import { describe, expect, it } from "vitest";
import {
  clearAllScope,
  clearAllTransactions,
  deleteOneTransaction,
  type ClearAllLedger,
} from "./clearAll";

function ledger(failing: { backup?: string; clear?: string; delete?: string } = {}) {
  const steps: string[] = [];
  const fake: ClearAllLedger = {
    backupNow: async () => {
      steps.push("backup");
      // eslint-disable-next-line @typescript-eslint/only-throw-error -- the host rejects with its error text, a string
      if (failing.backup) throw failing.backup;
      return "backup_1.bak";
    },
    clearTransactions: async () => {
      steps.push("clear");
      if (failing.clear) throw new Error(failing.clear);
    },
    deleteTransaction: async (id) => {
      steps.push(`delete ${id}`);
      if (failing.delete) throw new Error(failing.delete);
    },
    transactionSpan: async () => null,
  };
  return { fake, steps };
}

describe("Clear All", () => {
  it("backs up before it clears", async () => {
    const { fake, steps } = ledger();
    expect(await clearAllTransactions(fake)).toEqual({ ok: true });
    expect(steps).toEqual(["backup", "clear"]);
  });

  it("clears nothing when the backup fails, and says why", async () => {
    const { fake, steps } = ledger({ backup: "/data/backups: disk full" });
    const outcome = await clearAllTransactions(fake);
    expect(steps).toEqual(["backup"]);
    expect(outcome).toEqual({
      ok: false,
      reason:
        "Nothing was deleted: the backup made before clearing failed (/data/backups: disk full).",
    });
  });

  it("reports a failed clear after a good backup", async () => {
    const { fake } = ledger({ clear: "database is locked" });
    expect(await clearAllTransactions(fake)).toEqual({
      ok: false,
      reason: "The transactions were not deleted: database is locked",
    });
  });

  it.each([
    { failing: {}, steps: ["backup", "delete t-7"], outcome: { ok: true } },
    {
      failing: { backup: "/data/backups: disk full" },
      steps: ["backup"],
      outcome: {
        ok: false,
        reason:
          "Ticket 20260304-ZUVO-007 was not deleted: the backup made before deleting failed (/data/backups: disk full).",
      },
    },
    {
      failing: { delete: "database is locked" },
      steps: ["backup", "delete t-7"],
      outcome: {
        ok: false,
        reason: "Ticket 20260304-ZUVO-007 was not deleted: database is locked",
      },
    },
  ])("the delete of one ticket backs up first: $steps", async ({ failing, steps, outcome }) => {
    const { fake, steps: taken } = ledger(failing);
    expect(await deleteOneTransaction(fake, "t-7", "20260304-ZUVO-007")).toEqual(outcome);
    expect(taken).toEqual(steps);
  });

  it.each([
    [
      { count: 1, firstDay: "2026-03-04", lastDay: "2026-03-04" },
      "1 transaction of 04/03/2026, every period, will be deleted. A backup is made first.",
    ],
    [
      { count: 1500, firstDay: "2025-12-30", lastDay: "2026-03-04" },
      "1500 transactions of 30/12/2025 to 04/03/2026, every period, will be deleted. A backup is made first.",
    ],
  ])("names what goes: %o", (span, text) => {
    expect(clearAllScope(span)).toBe(text);
  });
});
