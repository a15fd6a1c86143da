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

/** How long a quick command may take before the page stops waiting (seconds, at most). */
const QUICK_PATIENCE_MS = 15_000;
/** Record commands may queue behind a large batch of the same database. */
const RECORD_PATIENCE_MS = 60_000;

/**
 * How long the page waits for each command's answer; null waits as long as it takes: a dialog
 * waits on a person, and a backup, check, restore or folder copy of a large database shows
 * its progress instead.
 */
const PATIENCE_MS: Record<HostCommand, number | null> = {
  save_db: QUICK_PATIENCE_MS,
  load_db: QUICK_PATIENCE_MS,
  get_machine_id: QUICK_PATIENCE_MS,
  get_data_path: QUICK_PATIENCE_MS,
  get_data_paths: QUICK_PATIENCE_MS,
  set_data_paths: QUICK_PATIENCE_MS,
  pick_folder: null,
  save_backup_file: RECORD_PATIENCE_MS,
  list_backup_files: QUICK_PATIENCE_MS,
  load_backup_file: RECORD_PATIENCE_MS,
  delete_backup_file: QUICK_PATIENCE_MS,
  save_report_file: null,
  accept_default_paths: QUICK_PATIENCE_MS,
  paths_configured: QUICK_PATIENCE_MS,
  record_status: RECORD_PATIENCE_MS,
  record_write: RECORD_PATIENCE_MS,
  record_read: RECORD_PATIENCE_MS,
  record_query: RECORD_PATIENCE_MS,
  record_count: RECORD_PATIENCE_MS,
  record_backup: null,
  record_backup_keeping: null,
  count_backup_rows: null,
  set_database_folder: null,
  check_backup_file: null,
  restore_backup_file: null,
  print_document: null,
  print_page: null,
  choose_printer: null,
  get_printer: QUICK_PATIENCE_MS,
};

/** What the page says when the program has not answered a command in its time. */
export function unansweredText(command: HostCommand, patienceMs: number): string {
  return (
    `The program did not answer "${command}" within ${Math.round(patienceMs / 1000)} seconds. ` +
    "Try again; if it happens again, close ZUVO Duzov and start it again."
  );
}

/**
 * Calls a host command with string arguments. Resolves with the command's JSON
 * result; rejects with the host's error text (always a string), or with
 * unansweredText when a command that should be quick was not answered in its time, so that
 * no button stays busy on an answer that never comes.
 */
export async function invokeHost<T = unknown>(
  command: HostCommand,
  args: Record<string, string> = {},
): Promise<T> {
  const bridge = hostBridge();
  // eslint-disable-next-line @typescript-eslint/only-throw-error -- rejects with text, as the host does
  if (!bridge) throw "the desktop host is not available";
  const patienceMs = PATIENCE_MS[command];
  let timer: ReturnType<typeof setTimeout> | undefined;
  const answer = bridge.invoke(command, args);
  const outOfPatience =
    patienceMs === null
      ? null
      : new Promise<never>((_, reject) => {
          timer = setTimeout(() => {
            const text = unansweredText(command, patienceMs);
            console.error(text);
            // eslint-disable-next-line @typescript-eslint/prefer-promise-reject-errors -- rejects with text, as the host does
            reject(text);
          }, patienceMs);
        });
  try {
    return (await (outOfPatience ? Promise.race([answer, outOfPatience]) : answer)) as T;
  } catch (error) {
    // eslint-disable-next-line @typescript-eslint/only-throw-error -- the host's error text, a string, is the contract
    throw typeof error === "string"
      ? error
      : error instanceof Error
        ? error.message
        : String(error);
  } finally {
    if (timer !== undefined) clearTimeout(timer);
  }
}
