// The host's commands as functions: one a command of the host's command table, taking that
// command's arguments by key and giving its reply checked against the shape the pages expect.
// A reply of another shape rejects with a HostReplyError naming the command; a refusal by the
// host rejects with the host's own text, as it always has. The table in hostCommandTable.ts is
// written from the host's, so a command on one side only fails `npm run typecheck` here.

import { invokeHost, type HostArgs, type HostCommand } from "./hostBridge";
import { hostCommandTable } from "./hostCommandTable";
import * as reply from "./hostReplies";

const backupName = reply.textOrNull("the new backup's name, or null when nothing changed");
const rowCount = reply.count("a count of rows");

/** Each command's reply, by the command's name: every command of the table, and no other. */
const REPLIES = {
  save_db: reply.nothing,
  load_db: reply.textOrNull("the database file's text, or null when there is none"),
  get_machine_id: reply.text("the machine's identifier as text"),
  get_data_path: reply.text("the database folder as text"),
  get_data_paths: reply.dataPaths,
  set_data_paths: reply.nothing,
  pick_folder: reply.textOrNull("the chosen folder, or null when the picker was cancelled"),
  save_backup_file: reply.nothing,
  list_backup_files: reply.textList("a list of backup files"),
  load_backup_file: reply.textOrNull("the backup file's text, or null when there is none"),
  delete_backup_file: reply.nothing,
  save_report_file: reply.yesOrNo(
    "true when the file was saved, false when the dialog was cancelled",
  ),
  save_report_document: reply.yesOrNo(
    "true when the document was written, false when the dialog was cancelled",
  ),
  save_sales_document: reply.salesDocument,
  sales_document_progress: reply.salesDocumentProgress,
  cancel_sales_document: reply.yesOrNo("true when the document was told to stop, else false"),
  accept_default_paths: reply.nothing,
  paths_configured: reply.yesOrNo("true or false"),
  record_status: reply.rowStoreStatus,
  record_write: reply.nothing,
  record_read: reply.textOrNull("the row's body, or null when there is none"),
  record_query: reply.rowPage,
  record_query_opened: reply.openedRowPage,
  record_count: rowCount,
  record_seal_older: reply.olderRowsPage,
  record_backup: backupName,
  record_backup_keeping: backupName,
  count_backup_rows: rowCount,
  set_database_folder: reply.folderMove,
  check_backup_file: reply.backupFileCheck,
  restore_backup_file: reply.nothing,
  print_document: reply.printReply,
  print_page: reply.printReply,
  choose_printer: reply.chosenPrinter,
  get_printer: reply.chosenPrinter,
  data_key_status: reply.dataKeyStatus,
  // Only the shape is checked: a refused reply would be quoted, and the key must never be.
  data_key: reply.text("the data key as Base64"),
  data_key_recovery: reply.text("the recovery key as text"),
  data_key_recover: reply.dataKeyStatus,
  venue_status: reply.venueStatus,
  venue_create: reply.venueStatus,
  venue_join: reply.venueStatus,
  venue_leave: reply.venueStatus,
  venue_counters: reply.venueCounters,
  venue_set_aside: reply.setAside,
} satisfies { [C in HostCommand]: reply.ReplyShape<unknown> };

/** What a command's function resolves with. */
export type HostReply<C extends HostCommand> =
  (typeof REPLIES)[C] extends reply.ReplyShape<infer T> ? T : never;

/** A command's function: its arguments by key (nothing for a command that takes none). */
export type HostCommandFunction<C extends HostCommand> = [keyof HostArgs<C>] extends [never]
  ? () => Promise<HostReply<C>>
  : (args: HostArgs<C>) => Promise<HostReply<C>>;

export type HostCommands = { readonly [C in HostCommand]: HostCommandFunction<C> };

/** The longest part of a refused reply that its error quotes. */
const QUOTED_REPLY_CHARS = 200;

function quoted(value: unknown): string {
  const json = JSON.stringify(value) ?? String(value);
  return json.length > QUOTED_REPLY_CHARS ? `${json.slice(0, QUOTED_REPLY_CHARS)}…` : json;
}

/** A reply the pages cannot read: the host and the pages disagree on a command's answer. */
export class HostReplyError extends Error {
  override name = "HostReplyError";

  constructor(
    readonly command: HostCommand,
    readonly reply: unknown,
    expected: string,
  ) {
    super(`The host answered ${command} with ${quoted(reply)}; expected ${expected}`);
  }
}

async function callHost(
  command: HostCommand,
  keys: readonly string[],
  args: Record<string, string>,
): Promise<unknown> {
  // Only the table's keys cross, whatever else the caller's object holds.
  const sent: Record<string, string> = {};
  for (const key of keys) sent[key] = args[key] ?? "";
  const answer = await invokeHost(command, sent);
  const shape: reply.ReplyShape<unknown> = REPLIES[command];
  const value = shape.read(answer);
  if (value === undefined) throw new HostReplyError(command, answer, shape.expected);
  return value;
}

/** The host's commands, by name: `hostCommands.list_backup_files()`. */
export const hostCommands = Object.fromEntries(
  hostCommandTable.map(({ name, args }) => [
    name,
    (given: Record<string, string> = {}) => callHost(name, args, given),
  ]),
) as unknown as HostCommands;

export type {
  DataPaths,
  ChosenPrinter,
  BackupFileCheck,
  FolderMove,
  PrintReply,
} from "./hostReplies";
