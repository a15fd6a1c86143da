// A stand-in for the desktop host: the bridge commands the store uses, over a tiny
// in-memory file system (the database file and the backup folder).

import type { HostCommand } from "../bridge";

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
  callsOf(command: HostCommand): HostCall[];
  uninstall(): void;
}

const BACKUP_NAME = /^backup_[^/\\]*\.bak$/;

export function installFakeHost(machineId = "4c4c4544-0042-3610-8053-b7c04f4d3732"): FakeHost {
  const host: FakeHost = {
    databaseFile: null,
    backupFolder: new Map(),
    machineId,
    calls: [],
    failing: new Map(),
    callsOf: (command) => host.calls.filter((call) => call.command === command),
    uninstall: () => {
      // eslint-disable-next-line no-restricted-syntax -- the fake stands in for the host's own bridge object
      delete window.__DUZOV_HOST__;
    },
  };

  function backupName(args: Record<string, string>): string {
    const name = args.filename ?? "";
    if (!BACKUP_NAME.test(name)) throw "invalid backup filename";
    return name;
  }

  async function invoke(command: string, args: Record<string, string> = {}): Promise<unknown> {
    host.calls.push({ command, args: { ...args } });
    const failure = host.failing.get(command as HostCommand);
    if (failure !== undefined) throw failure;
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
      default:
        throw `command ${command} not found`;
    }
  }

  // eslint-disable-next-line no-restricted-syntax -- the fake stands in for the host's own bridge object
  window.__DUZOV_HOST__ = { invoke };
  return host;
}
