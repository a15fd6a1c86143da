import { mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, afterEach, describe, expect, it, vi } from "vitest";
import { createHostRows } from "./hostRows";
import { RECORD_KINDS, RowConflict, type RowWrite } from "./rows";
import { importDataKey, sealRecord } from "./sealedRecord";
import { startCommandPipe, type CommandPipe } from "../testing/commandPipe";
import { describeRowContract } from "../testing/rowContract";

const running: CommandPipe[] = [];
const folders: string[] = [];

/** The real host behind the pages' bridge, over `exeDir` or a fresh folder. */
async function hostOver(exeDir?: string): Promise<CommandPipe> {
  const pipe = await startCommandPipe(exeDir);
  running.push(pipe);
  vi.stubGlobal("window", { __DUZOV_HOST__: { invoke: pipe.invoke } });
  return pipe;
}

async function stop(pipe: CommandPipe): Promise<void> {
  running.splice(running.indexOf(pipe), 1);
  await pipe.close();
}

afterEach(async () => {
  vi.unstubAllGlobals();
  await Promise.all(running.splice(0).map((pipe) => pipe.close()));
  await Promise.all(
    folders.splice(0).map((folder) => rm(folder, { recursive: true, force: true })),
  );
});

async function exeFolder(): Promise<string> {
  const folder = await mkdtemp(join(tmpdir(), "duzov-host-rows-"));
  folders.push(folder);
  return folder;
}

const row = (id: string, body = `body of ${id}`): Extract<RowWrite, { op: "put" }> => ({
  op: "put",
  kind: "transaction",
  id,
  day: "2025-03-01",
  created: "",
  body,
});

// One host for all contract cases, emptied before each: starting a host per case
// would cost more than the cases themselves.
let shared: CommandPipe | undefined;
afterAll(async () => {
  await shared?.close();
});

describeRowContract("the host's SQLite database", async () => {
  shared ??= await startCommandPipe();
  vi.stubGlobal("window", { __DUZOV_HOST__: { invoke: shared.invoke } });
  const rows = createHostRows();
  await rows.write(RECORD_KINDS.map((kind) => ({ op: "clear", kind })));
  return rows;
});

describe("the host's record commands", () => {
  it.each<[string, string, Record<string, string>, RegExp]>([
    ["a batch that is not JSON", "record_write", { batch: "not json" }, /batch/],
    [
      "a batch with a bad kind in its second operation",
      "record_write",
      { batch: JSON.stringify([row("a"), { ...row("b"), kind: "Bad" }]) },
      /1.*kind|kind.*1/,
    ],
    ["an empty id", "record_read", { kind: "transaction", id: "" }, /id/],
    ["no kind", "record_read", { id: "a" }, /kind/],
    [
      "limit 0",
      "record_query",
      { kind: "transaction", fromDay: "", toDay: "", cursor: "", limit: "0" },
      /limit/,
    ],
    [
      "limit 10001",
      "record_query",
      { kind: "transaction", fromDay: "", toDay: "", cursor: "", limit: "10001" },
      /limit/,
    ],
    [
      "a limit that is not a number",
      "record_query",
      { kind: "transaction", fromDay: "", toDay: "", cursor: "", limit: "7x" },
      /limit/,
    ],
    [
      "a bad fromDay",
      "record_count",
      { kind: "transaction", fromDay: "2025-3-1", toDay: "" },
      /fromDay/,
    ],
  ])("refuses %s by themselves, writing nothing", async (_name, command, args, field) => {
    const pipe = await hostOver();
    await expect(pipe.invoke(command, args)).rejects.toMatch(field);
    expect(await createHostRows().count("transaction")).toBe(0);
  });

  it("hands a failed expect over as a RowConflict and other refusals as Errors with the host's text", async () => {
    const pipe = await hostOver();
    const rows = createHostRows();
    await rows.write([row("a")]);
    const conflict = await rows
      .write([{ ...row("a"), expect: null }])
      .catch((error: unknown) => error);
    expect(conflict).toBeInstanceOf(RowConflict);
    expect((conflict as Error).message).toMatch(/^conflict:/);

    const args = { kind: "transaction", fromDay: "", toDay: "", cursor: "}{", limit: "1" };
    const hostText = await pipe.invoke("record_query", args).catch((error: unknown) => error);
    expect(typeof hostText).toBe("string");
    const refusal = await rows
      .query({ kind: "transaction", cursor: "}{", limit: 1 })
      .catch((e: unknown) => e);
    expect(refusal).toBeInstanceOf(Error);
    expect(refusal).not.toBeInstanceOf(RowConflict);
    expect((refusal as Error).message).toBe(hostText);
  });

  it("keeps rows and their order when the host starts again", async () => {
    const folder = await exeFolder();
    const first = await hostOver(folder);
    await createHostRows().write([row("old")]);
    await stop(first);
    await hostOver(folder);
    const rows = createHostRows();
    await rows.write([row("new")]);
    const page = await rows.query({ kind: "transaction", limit: 5 });
    expect(page.rows.map((stored) => stored.id)).toEqual(["new", "old"]);
  });

  it("reports a damaged database file, refuses writes naming it, and leaves it alone", async () => {
    const folder = await exeFolder();
    const first = await hostOver(folder);
    const { file } = await createHostRows().status();
    await stop(first);
    const garbage = "this is not an SQLite database ".repeat(200);
    await writeFile(file, garbage);

    await hostOver(folder);
    const rows = createHostRows();
    const status = await rows.status();
    expect(status).toMatchObject({ state: "damaged", file });
    expect(status.reason).toEqual(expect.any(String));
    await expect(rows.write([row("a")])).rejects.toThrow(file);
    expect(await readFile(file, "utf8")).toBe(garbage);
  });

  it("opens the rows sealed under the venue's key where they are stored, and hands back the rest sealed", async () => {
    const pipe = await hostOver();
    const key = await importDataKey((await pipe.invoke("data_key", {})) as string);
    const ticket = '{"id":"t1","amount":200,"name":"ರಮೇಶ್ ₹"}';
    const sealed = (id: string, text: string, kind = "transaction") =>
      sealRecord(key, kind, id, text);
    const bodies: Record<string, string> = {
      t1: await sealed("t1", ticket),
      older: "ZQ1:an older envelope the page opens itself",
      moved: await sealed("t1", ticket),
      expense: await sealed("expense", "{}", "expense"),
    };
    const rows = createHostRows();
    await rows.write(Object.entries(bodies).map(([id, body]) => row(id, body)));

    const page = await rows.queryOpened({ kind: "transaction", limit: 10 });
    const byId = new Map(page.rows.map((opened) => [opened.id, opened]));
    expect(byId.get("t1")).toEqual({ id: "t1", day: "2025-03-01", created: "", text: ticket });
    for (const id of ["older", "moved", "expense"]) {
      expect(byId.get(id)).toEqual({ id, day: "2025-03-01", created: "", body: bodies[id] });
    }
    expect(page.next).toBeNull();
  });
});
