// Which backups stay: the ten newest, and the newest of each of the last seven
// local days, so a bad hour of automatic backups cannot push out yesterday's.

import { localDateString } from "./calendar";

export const BACKUPS_KEPT = 10;
export const DAILY_BACKUP_DAYS = 7;

export interface BackupMoment {
  key: string;
  millis: number;
}

/** The keys to keep among the backups, as of now. */
export function backupsToKeep(backups: readonly BackupMoment[], now: Date): Set<string> {
  const newestFirst = [...backups].sort((a, b) => b.millis - a.millis);
  const keep = new Set(newestFirst.slice(0, BACKUPS_KEPT).map((backup) => backup.key));
  const days = new Set(
    Array.from({ length: DAILY_BACKUP_DAYS }, (_, back) =>
      localDateString(new Date(now.getFullYear(), now.getMonth(), now.getDate() - back)),
    ),
  );
  for (const backup of newestFirst) {
    const day = localDateString(new Date(backup.millis));
    if (!days.delete(day)) continue;
    keep.add(backup.key);
  }
  return keep;
}
