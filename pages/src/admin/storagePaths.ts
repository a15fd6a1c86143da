// "Save Storage Paths": a new database folder gets a copy of the records first (made by
// the host, the file in the old folder left as it was), then the folders are stored;
// a folder that already holds a database is never written over without the operator
// saying so. The program works in the new file from its next start.

import type { DataPaths, StorageFolders } from "../platform";
import { errorText } from "../frame/errorText";

/** What to do with a database already in the new folder: ask, use it, or put the current records there. */
export type ExistingDatabase = "ask" | "use" | "replace";

export type PathsOutcome =
  { state: "saved" } | { state: "occupied"; file: string } | { state: "failed"; reason: string };

/** The saving half of the platform's folders. */
export type FolderSaving = Pick<StorageFolders, "save" | "moveDatabase">;

export interface ShownPaths {
  dbDir: string;
  backupDir: string;
}

export async function saveStoragePaths(
  stored: DataPaths | null,
  shown: ShownPaths,
  existing: ExistingDatabase,
  folders: FolderSaving,
): Promise<PathsOutcome> {
  try {
    if (shown.dbDir === (stored?.db_dir ?? "")) {
      await folders.save(shown);
      return { state: "saved" };
    }
    return await folders.moveDatabase(shown, existing === "ask" ? "" : existing);
  } catch (error) {
    return { state: "failed", reason: errorText(error) };
  }
}
