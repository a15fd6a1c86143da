// The one module that talks to the desktop host. The host announces itself by
// defining window.__DUZOV_HOST__ before any page script runs; without it the
// pages are in a plain browser and every caller uses its own fallback.

/** The commands of the host, by name: the fourteen, the record database's and printing's. */
export type HostCommand =
  | "save_db"
  | "load_db"
  | "get_machine_id"
  | "get_data_path"
  | "get_data_paths"
  | "set_data_paths"
  | "pick_folder"
  | "save_backup_file"
  | "list_backup_files"
  | "load_backup_file"
  | "delete_backup_file"
  | "save_report_file"
  | "accept_default_paths"
  | "paths_configured"
  | "record_status"
  | "record_write"
  | "record_read"
  | "record_query"
  | "record_count"
  | "record_backup"
  | "record_backup_keeping"
  | "count_backup_rows"
  | "set_database_folder"
  | "check_backup_file"
  | "restore_backup_file"
  | "print_document"
  | "print_page"
  | "choose_printer"
  | "get_printer";

function hostBridge(): DuzovHostBridge | undefined {
  return typeof window === "undefined" ? undefined : window.__DUZOV_HOST__;
}

/** True when the pages run inside the desktop host. */
export function hasHost(): boolean {
  return hostBridge() !== undefined;
}

/**
 * Calls a host command with string arguments. Resolves with the command's JSON
 * result; rejects with the host's error text (always a string).
 */
export async function invokeHost<T = unknown>(
  command: HostCommand,
  args: Record<string, string> = {},
): Promise<T> {
  const bridge = hostBridge();
  // eslint-disable-next-line @typescript-eslint/only-throw-error -- rejects with text, as the host does
  if (!bridge) throw "the desktop host is not available";
  try {
    return (await bridge.invoke(command, args)) as T;
  } catch (error) {
    // eslint-disable-next-line @typescript-eslint/only-throw-error -- the host's error text, a string, is the contract
    throw typeof error === "string"
      ? error
      : error instanceof Error
        ? error.message
        : String(error);
  }
}
