// A stand-in for the desktop host: the bridge commands the store uses, over a tiny
// in-memory file system (the seed-format database file and the backup folder). The
// record commands of backups work on the rows the store uses (recordRows()); a
// database backup is a text that begins like an SQLite file, then the rows as JSON.

/* eslint-disable @typescript-eslint/only-throw-error -- the host rejects with its error text, a string, and so does its stand-in */

import { setPlatform } from "../platform";
import type { HostCommand } from "../platform/hostBridge";
import { backupsToKeep } from "../store/backupRetention";
import { recordRows } from "../store/rowStore";
import { RECORD_KINDS, type RecordKind, type RecordRow, type RowWrite } from "../store/rows";
import { createFakeVenue, type FakeVenue } from "./fakeVenue";

export interface HostCall {
  command: string;
  args: Record<string, string>;
}

export interface FakeHost {
  /** Text of "morvane-data.enc", or null when there is no file. */
  databaseFile: string | null;
  /** The backup folder: file name to text. */
  backupFolder: Map<string, string>;
  /** What get_machine_id answers. */
  machineId: string;
  /** Every call in arrival order. */
  calls: HostCall[];
  /** Commands that reject with their error text. */
  failing: Map<HostCommand, string>;
  /** The venue server this host reaches, and this counter's place in it. */
  venue: FakeVenue;
  callsOf(command: HostCommand): HostCall[];
  uninstall(): void;
}

const BACKUP_NAME = /^backup_[^/\\]*\.bak$/;
export const DATABASE_BACKUP_HEAD = "SQLite format 3\u0000";

/** Every row, each kind oldest first, so putting them in order keeps the order. */
async function allRows(): Promise<RecordRow[]> {
  const rows: RecordRow[] = [];
  for (const kind of RECORD_KINDS) {
    const ofKind: RecordRow[] = [];
    let cursor = "";
    for (;;) {
      const page = await recordRows().query({ kind, cursor, limit: 10_000 });
      ofKind.push(...page.rows.map((row) => ({ kind, ...row })));
      if (page.next === null) break;
      cursor = page.next;
    }
    rows.push(...ofKind.reverse());
  }
  return rows;
}

/** The text of a database backup holding these rows. */
export function databaseBackupText(rows: RecordRow[]): string {
  return DATABASE_BACKUP_HEAD + JSON.stringify(rows);
}

export function installFakeHost(machineId = "4c4c4544-0042-3610-8053-b7c04f4d3732"): FakeHost {
  const host: FakeHost = {
    databaseFile: null,
    backupFolder: new Map(),
    machineId,
    calls: [],
    failing: new Map(),
    venue: createFakeVenue(),
    callsOf: (command) => host.calls.filter((call) => call.command === command),
    uninstall: () => {
      // eslint-disable-next-line no-restricted-syntax -- the fake stands in for the host's own bridge object
      delete window.__DUZOV_HOST__;
      setPlatform(undefined);
    },
  };

  function backupName(args: Record<string, string>): string {
    const name = args.filename ?? "";
    if (!BACKUP_NAME.test(name)) throw "invalid backup filename";
    return name;
  }

  function databaseBackup(name: string): RecordRow[] | null {
    const text = host.backupFolder.get(name);
    if (text === undefined) throw `backup file not found: /backups/${name}`;
    if (!text.startsWith(DATABASE_BACKUP_HEAD)) return null;
    try {
      return JSON.parse(text.slice(DATABASE_BACKUP_HEAD.length)) as RecordRow[];
    } catch {
      throw `backup file /backups/${name} fails the integrity check: database disk image is malformed`;
    }
  }

  async function recordBackup(keep?: string): Promise<string | null> {
    const text = databaseBackupText(await allRows());
    const names = [...host.backupFolder.keys()].sort().reverse();
    const newest = names.find((name) =>
      host.backupFolder.get(name)?.startsWith(DATABASE_BACKUP_HEAD),
    );
    if (newest !== undefined && host.backupFolder.get(newest) === text) return null;
    const now = new Date();
    const name = `backup_${now.getTime()}.bak`;
    host.backupFolder.set(name, text);
    const numbered = [...host.backupFolder.keys()].flatMap((key) => {
      const match = /^backup_(\d+)\.bak$/.exec(key);
      return match ? [{ key, millis: Number(match[1]) }] : [];
    });
    const kept = backupsToKeep(numbered, now);
    if (keep !== undefined) kept.add(keep);
    for (const { key } of numbered) if (!kept.has(key)) host.backupFolder.delete(key);
    return name;
  }

  function checkBackup(args: Record<string, string>) {
    const rows = databaseBackup(backupName(args));
    if (rows === null) return { format: "document" };
    const probeKinds = (args.probeKinds ?? "").split(",");
    const kind = probeKinds.find((k) => rows.some((row) => row.kind === k));
    // The newest row of the kind: the last one stored.
    const probe = kind === undefined ? null : rows.filter((row) => row.kind === kind).at(-1)!;
    return {
      format: "database",
      rows: rows.length,
      probe: probe ? { kind: probe.kind, id: probe.id, body: probe.body } : null,
    };
  }

  async function restoreBackup(args: Record<string, string>): Promise<null> {
    const rows = databaseBackup(backupName(args));
    if (rows === null) throw `backup file /backups/${args.filename} is not a database`;
    const batch: RowWrite[] = [];
    for (const kind of (args.kinds ?? "").split(",") as RecordKind[]) {
      batch.push({ op: "clear", kind });
      for (const row of rows) if (row.kind === kind) batch.push({ op: "put", ...row });
    }
    await recordRows().write(batch);
    return null;
  }

  async function invoke(command: string, args: Record<string, string> = {}): Promise<unknown> {
    host.calls.push({ command, args: { ...args } });
    const failure = host.failing.get(command as HostCommand);
    if (failure !== undefined) throw failure;
    const venueAnswer = host.venue.answer(command, args);
    if (venueAnswer !== undefined) return venueAnswer;
    switch (command) {
      case "save_db":
        host.databaseFile = args.data ?? "";
        return null;
      case "load_db":
        return host.databaseFile;
      case "get_machine_id":
        return host.machineId;
      case "save_backup_file":
        host.backupFolder.set(backupName(args), args.data ?? "");
        return null;
      case "list_backup_files":
        return [...host.backupFolder.keys()].sort().reverse();
      case "load_backup_file":
        return host.backupFolder.get(backupName(args)) ?? null;
      case "delete_backup_file":
        host.backupFolder.delete(backupName(args));
        return null;
      case "record_backup":
        return recordBackup();
      case "record_backup_keeping":
        return recordBackup(backupName({ filename: args.keep ?? "" }));
      case "count_backup_rows": {
        const rows = databaseBackup(backupName(args));
        if (rows === null) throw `backup file /backups/${args.filename} is not a database`;
        return rows.filter((row) => row.kind === args.kind).length;
      }
      case "check_backup_file":
        return checkBackup(args);
      case "restore_backup_file":
        return restoreBackup(args);
      default:
        throw `command ${command} not found`;
    }
  }

  // eslint-disable-next-line no-restricted-syntax -- the fake stands in for the host's own bridge object
  window.__DUZOV_HOST__ = { invoke };
  // The platform is chosen afresh, as by a page that starts under this host.
  setPlatform(undefined);
  return host;
}
