import { describe, expect, it } from "vitest";
import type { FolderMove } from "../platform";
import { saveStoragePaths, type FolderSaving } from "./storagePaths";

/** The folders' saving, noting each call as the host command it makes. */
function host(answer: (command: string, args: Record<string, string>) => unknown) {
  const calls: [string, Record<string, string>][] = [];
  const ask = async (command: string, args: Record<string, string>) => {
    calls.push([command, args]);
    return answer(command, args);
  };
  const invoke: FolderSaving = {
    save: async (paths) => {
      await ask("set_data_paths", { ...paths });
    },
    moveDatabase: async (paths, existing) =>
      (await ask("set_database_folder", { ...paths, existing })) as FolderMove,
  };
  return { invoke, calls };
}

const stored = { db_dir: "/old/db", backup_dir: "/old/backups" };

describe("Save Storage Paths", () => {
  it("stores the folders alone while the database folder stays", async () => {
    const { invoke, calls } = host(() => null);
    const outcome = await saveStoragePaths(
      stored,
      { dbDir: "/old/db", backupDir: "/new/b" },
      "ask",
      invoke,
    );
    expect(outcome).toEqual({ state: "saved" });
    expect(calls).toEqual([["set_data_paths", { dbDir: "/old/db", backupDir: "/new/b" }]]);
  });

  it.each([
    ["ask", ""],
    ["use", "use"],
    ["replace", "replace"],
  ] as const)(
    "has the host carry the records to a new database folder (%s)",
    async (existing, sent) => {
      const { invoke, calls } = host(() => ({ state: "saved" }));
      const shown = { dbDir: "/new/db", backupDir: "/old/backups" };
      expect(await saveStoragePaths(stored, shown, existing, invoke)).toEqual({ state: "saved" });
      expect(calls).toEqual([["set_database_folder", { ...shown, existing: sent }]]);
    },
  );

  it("asks when the new folder holds a database", async () => {
    const { invoke } = host(() => ({ state: "occupied", file: "/new/db/morvane-records.db" }));
    expect(
      await saveStoragePaths(stored, { dbDir: "/new/db", backupDir: "/b" }, "ask", invoke),
    ).toEqual({ state: "occupied", file: "/new/db/morvane-records.db" });
  });

  it("reports a failed copy with the host's reason", async () => {
    const { invoke } = host(() => {
      // eslint-disable-next-line @typescript-eslint/only-throw-error -- the host rejects with its error text, a string
      throw "/new/db/morvane-records.db: the copy failed (disk full); nothing was stored";
    });
    expect(
      await saveStoragePaths(stored, { dbDir: "/new/db", backupDir: "/b" }, "ask", invoke),
    ).toEqual({
      state: "failed",
      reason: "/new/db/morvane-records.db: the copy failed (disk full); nothing was stored",
    });
  });
});
