// The desktop host's bridge: the host announces itself by defining window.__DUZOV_HOST__
// before any page script runs; without it the pages are in a plain browser. Only the typed
// host commands (hostCommands.ts) call through it, and only the platform's choice
// (platform.ts) asks whether it is there.

import { hostCommandTable } from "./hostCommandTable";

type HostCommandEntry = (typeof hostCommandTable)[number];

/** The commands of the host, by name, as its command table lists them. */
export type HostCommand = HostCommandEntry["name"];

/** Where the host runs a command: at once, on the database thread, or behind it on the backup thread. */
export type HostLane = HostCommandEntry["lane"];

/** A command's arguments: each key of its table entry, as text. */
export type HostArgs<C extends HostCommand> = {
  [Key in Extract<HostCommandEntry, { name: C }>["args"][number]]: string;
};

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
 * How long the page waits for a command of each lane; null waits as long as it takes. A
 * command of the main lane answers at once, one of the database lane may queue behind a large
 * batch, and a backup shows its progress instead.
 */
const LANE_PATIENCE_MS: Record<HostLane, number | null> = {
  main: QUICK_PATIENCE_MS,
  database: RECORD_PATIENCE_MS,
  backup: null,
};

/**
 * The commands that wait otherwise than their lane: a dialog waits on a person; a check,
 * restore, count or folder copy of a large database shows its progress instead; a backup
 * file of an older version is written and read whole, as slowly as the records.
 */
const PATIENCE_OF_COMMAND: Partial<Record<HostCommand, number | null>> = {
  pick_folder: null,
  save_report_file: null,
  save_sales_document: null,
  print_document: null,
  print_page: null,
  choose_printer: null,
  record_backup_keeping: null,
  count_backup_rows: null,
  set_database_folder: null,
  check_backup_file: null,
  restore_backup_file: null,
  save_backup_file: RECORD_PATIENCE_MS,
  load_backup_file: RECORD_PATIENCE_MS,
  // The host gives up on an unreachable server itself; making a venue's schema or taking in
  // its rows takes as long as the venue is large.
  venue_create: null,
  venue_join: null,
};

const LANES = new Map<string, HostLane>(hostCommandTable.map(({ name, lane }) => [name, lane]));

/** How long the page waits for the command's answer; null waits as long as it takes. */
export function patienceOf(command: HostCommand): number | null {
  const own = PATIENCE_OF_COMMAND[command];
  if (own !== undefined) return own;
  return LANE_PATIENCE_MS[LANES.get(command) ?? "main"];
}

/** What the page says when the program has not answered a command in its time. */
export function unansweredText(command: HostCommand, patienceMs: number): string {
  return (
    `The program did not answer "${command}" within ${Math.round(patienceMs / 1000)} seconds. ` +
    "Try again; if it happens again, close ZUVO Duzov and start it again."
  );
}

/**
 * Calls a host command with string arguments. Resolves with the command's JSON
 * result, unchecked (hostCommands.ts checks it); rejects with the host's error text (always
 * a string), or with unansweredText when a command that should be quick was not answered in
 * its time, so that no button stays busy on an answer that never comes.
 */
export async function invokeHost(
  command: HostCommand,
  args: Record<string, string> = {},
): Promise<unknown> {
  const bridge = hostBridge();
  // eslint-disable-next-line @typescript-eslint/only-throw-error -- rejects with text, as the host does
  if (!bridge) throw "the desktop host is not available";
  const patienceMs = patienceOf(command);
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
    return await (outOfPatience ? Promise.race([answer, outOfPatience]) : answer);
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
