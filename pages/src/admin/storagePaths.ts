// "Save Storage Paths": a new database folder gets a copy of the records first (made by
// the host, the file in the old folder left as it was), then the folders are stored;
// a folder that already holds a database is never written over without the operator
// saying so. The program works in the new file from its next start.

import { invokeHost } from "../store";
import { errorText } from "./errorText";
import type { DataPaths } from "./modeSwitch";

/** What to do with a database already in the new folder: ask, use it, or put the current records there. */
export type ExistingDatabase = "ask" | "use" | "replace";

export type PathsOutcome =
  { state: "saved" } | { state: "occupied"; file: string } | { state: "failed"; reason: string };

export type HostInvoke = (
  command: "set_data_paths" | "set_database_folder",
  args: Record<string, string>,
) => Promise<unknown>;

const hostInvoke: HostInvoke = (command, args) => invokeHost(command, args);

export interface ShownPaths {
  dbDir: string;
  backupDir: string;
}

export async function saveStoragePaths(
  stored: DataPaths | null,
  shown: ShownPaths,
  existing: ExistingDatabase = "ask",
  invoke: HostInvoke = hostInvoke,
): Promise<PathsOutcome> {
  try {
    if (shown.dbDir === (stored?.db_dir ?? "")) {
      await invoke("set_data_paths", { dbDir: shown.dbDir, backupDir: shown.backupDir });
      return { state: "saved" };
    }
    const answer = await invoke("set_database_folder", {
      dbDir: shown.dbDir,
      backupDir: shown.backupDir,
      existing: existing === "ask" ? "" : existing,
    });
    const reply = (typeof answer === "object" && answer !== null ? answer : {}) as Record<
      string,
      unknown
    >;
    if (reply.state === "occupied" && typeof reply.file === "string") {
      return { state: "occupied", file: reply.file };
    }
    if (reply.state === "saved") return { state: "saved" };
    return { state: "failed", reason: "The host gave an answer this version does not understand." };
  } catch (error) {
    return { state: "failed", reason: errorText(error) };
  }
}
