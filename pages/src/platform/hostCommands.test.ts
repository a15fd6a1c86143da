import { afterEach, describe, expect, it, vi } from "vitest";
import type { HostCommand } from "./hostBridge";
import { hostCommandTable } from "./hostCommandTable";
import { HostReplyError, hostCommands } from "./hostCommands";

/** A host whose every command answers `answer`, noting what it was sent. */
function hostAnswering(answer: (command: string) => unknown) {
  const invoke = vi.fn((command: string, _args?: Record<string, string>) =>
    Promise.resolve(answer(command)),
  );
  vi.stubGlobal("window", { __DUZOV_HOST__: { invoke } });
  return invoke;
}

afterEach(() => {
  vi.unstubAllGlobals();
});

/** Calls the command with every key of its table entry set to "<key> text". */
function callWithEveryKey(command: HostCommand): Promise<unknown> {
  const entry = hostCommandTable.find((e) => e.name === command)!;
  const args = Object.fromEntries(entry.args.map((key) => [key, `${key} text`]));
  const call = hostCommands[command] as (args: Record<string, string>) => Promise<unknown>;
  return call(args);
}

const row = { id: "r1", day: "2026-03-11", created: "2026-03-11T05:00:00.000Z", body: "ZQ1:x" };

// Each command, a reply of its shape (and what the pages make of it), and one of another shape.
const replies: [HostCommand, good: unknown, read: unknown, bad: unknown][] = [
  ["save_db", null, null, true],
  ["load_db", "text", "text", 5],
  ["get_machine_id", "4c4c4544", "4c4c4544", null],
  ["get_data_path", "/data", "/data", ["/data"]],
  [
    "get_data_paths",
    { db_dir: "/d", backup_dir: "/b", more: 1 },
    { db_dir: "/d", backup_dir: "/b" },
    { db_dir: "/d" },
  ],
  ["pick_folder", null, null, 7],
  [
    "list_backup_files",
    ["backup_2.bak", "backup_1.bak"],
    ["backup_2.bak", "backup_1.bak"],
    ["a", 1],
  ],
  ["save_report_file", false, false, "false"],
  ["save_report_document", true, true, "true"],
  [
    "save_sales_document",
    { saved: true, tickets: 3, pages: 1, unreadable: 1 },
    { saved: true, tickets: 3, unreadable: 1 },
    { saved: true, tickets: -3, unreadable: 1 },
  ],
  ["save_sales_document", { saved: false }, { saved: false, tickets: 0, unreadable: 0 }, {}],
  ["sales_document_progress", { tickets: 40 }, { tickets: 40 }, { tickets: "40" }],
  ["sales_document_progress", null, null, false],
  ["cancel_sales_document", false, false, null],
  ["paths_configured", true, true, 1],
  [
    "record_status",
    { state: "damaged", file: "/d/r.db", reason: "malformed" },
    { state: "damaged", file: "/d/r.db", reason: "malformed" },
    { state: "broken", file: "/d/r.db", reason: null },
  ],
  ["record_read", "ZQ1:body", "ZQ1:body", { body: "ZQ1:body" }],
  [
    "record_query",
    { rows: [{ ...row, kind: "transaction" }], next: "2026-03-11:4" },
    { rows: [row], next: "2026-03-11:4" },
    { rows: [{ ...row, body: null }], next: null },
  ],
  ["record_count", 12, 12, 1.5],
  ["record_backup", "backup_1.bak", "backup_1.bak", false],
  ["count_backup_rows", 0, 0, -1],
  [
    "set_database_folder",
    { state: "saved", copied: true },
    { state: "saved" },
    { state: "occupied" },
  ],
  [
    "check_backup_file",
    { format: "database", rows: 3, probe: { kind: "settings", id: "local", body: "ZQ1:s" } },
    { format: "database", probe: { kind: "settings", id: "local", body: "ZQ1:s" } },
    { format: "database", probe: { kind: "settings" } },
  ],
  ["check_backup_file", { format: "document" }, { format: "document" }, { format: "zip" }],
  [
    "print_document",
    { printed: true, printer: "TM-T20", warning: "not saved" },
    { printed: true, printer: "TM-T20", warning: "not saved" },
    { printed: true },
  ],
  ["print_page", { printed: false, cancelled: true }, { printed: false }, {}],
  [
    "get_printer",
    { printer: "TM-T20", paper: "58 mm" },
    { printer: "TM-T20", paper: "58 mm" },
    { printer: "TM-T20" },
  ],
  ["venue_status", { state: "alone" }, { state: "alone" }, { state: "lonely" }],
  [
    "venue_status",
    {
      state: "offline",
      server: "duzov@venue.lan:5432/venue",
      counter: "G2",
      offlineSince: 1765890000000,
      waiting: 40,
      waitingTickets: 37,
      problem: "connection refused",
      pulled: 12,
      more: 1,
    },
    {
      state: "offline",
      server: "duzov@venue.lan:5432/venue",
      counter: "G2",
      offlineSince: 1765890000000,
      waiting: 40,
      waitingTickets: 37,
      problem: "connection refused",
      pulled: 12,
    },
    {
      state: "offline",
      server: "duzov@venue.lan:5432/venue",
      counter: "G2",
      offlineSince: null,
      waiting: 40,
      problem: null,
    },
  ],
  [
    "venue_join",
    {
      state: "connecting",
      server: "duzov@venue.lan:5432/venue",
      counter: "G2",
      offlineSince: null,
      waiting: 0,
      waitingTickets: 0,
      problem: null,
    },
    {
      state: "connecting",
      server: "duzov@venue.lan:5432/venue",
      counter: "G2",
      offlineSince: null,
      waiting: 0,
      waitingTickets: 0,
      problem: null,
    },
    { state: "connected", server: "duzov@venue.lan:5432/venue", counter: "G2", waiting: -1 },
  ],
  ["venue_leave", { state: "alone" }, { state: "alone" }, null],
  [
    "venue_set_aside",
    {
      total: 1,
      rows: [{ counter: "G2", kind: "transaction", id: "t", day: "2026-12-16", noticed: 1, x: 0 }],
    },
    {
      total: 1,
      rows: [{ counter: "G2", kind: "transaction", id: "t", day: "2026-12-16", noticed: 1 }],
    },
    { total: 1, rows: [{ counter: "G2", kind: "transaction", id: "t", day: "2026-12-16" }] },
  ],
  [
    "venue_counters",
    {
      counters: [
        { counter: "G1", lastContact: 1765890000000, tickets: 12, thisCounter: true },
        { counter: "G2", lastContact: null, tickets: 0, thisCounter: false, more: 1 },
      ],
    },
    [
      { counter: "G1", lastContact: 1765890000000, tickets: 12, thisCounter: true },
      { counter: "G2", lastContact: null, tickets: 0, thisCounter: false },
    ],
    { counters: [{ counter: "G1", lastContact: 1, tickets: 12 }] },
  ],
];

describe("the typed host commands", () => {
  it.each(replies)("%s gives its reply as the pages read it", async (command, good, read) => {
    hostAnswering(() => good);
    expect(await callWithEveryKey(command)).toEqual(read);
  });

  it.each(replies)(
    "%s refuses a reply of another shape, naming the command and the reply",
    async (command, _good, _read, bad) => {
      hostAnswering(() => bad);
      const error: unknown = await callWithEveryKey(command).catch((e: unknown) => e);
      expect(error).toBeInstanceOf(HostReplyError);
      const message = (error as Error).message;
      expect(message).toMatch(new RegExp(`^The host answered ${command} with .+; expected .+`));
      expect(message).toContain(JSON.stringify(bad));
    },
  );

  it("sends exactly the table's keys of the command, whatever else the caller's object holds", async () => {
    const invoke = hostAnswering(() => null);
    const args = { filename: "backup_1.bak", data: "text", extra: "not sent" };
    await hostCommands.save_backup_file(args);
    await hostCommands.accept_default_paths();
    expect(invoke.mock.calls).toEqual([
      ["save_backup_file", { filename: "backup_1.bak", data: "text" }],
      ["accept_default_paths", {}],
    ]);
  });

  it("passes the host's refusal on as its text", async () => {
    const invoke = vi.fn(() => Promise.reject(new Error("Permission denied (os error 13)")));
    vi.stubGlobal("window", { __DUZOV_HOST__: { invoke } });
    await expect(hostCommands.delete_backup_file({ filename: "backup_1.bak" })).rejects.toBe(
      "Permission denied (os error 13)",
    );
  });

  it("quotes a long refused reply only in part", async () => {
    hostAnswering(() => "x".repeat(5000));
    const error: unknown = await hostCommands
      .record_count({ kind: "expense", fromDay: "", toDay: "" })
      .catch((e: unknown) => e);
    expect((error as Error).message.length).toBeLessThan(400);
    expect((error as Error).message).toContain("expected a count of rows");
  });
});
