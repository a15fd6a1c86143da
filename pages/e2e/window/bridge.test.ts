// The command bridge of the real window: window.__DUZOV_HOST__ reaching the host's commands.

import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { start, type WindowApp } from "./harness";

let app: WindowApp;
let dbDir = "";
let backupDir = "";

// The app's own start-up writes the database and backups; these tests run away from it,
// on a page without the app's scripts and with folders of their own.
beforeAll(async () => {
  app = await start();
  await app.openQuietPage();
  dbDir = join(app.folder, "records", "db");
  backupDir = join(app.folder, "records", "backups");
  const chosen = await app.invoke("set_data_paths", { dbDir, backupDir });
  if (!chosen.ok) throw new Error(`set_data_paths failed: ${chosen.error}`);
});

afterAll(async () => {
  await app?.stop();
});

describe("the bridge object", () => {
  test("is frozen and cannot be replaced by a page script", async () => {
    const outcome = await app.executeScript<[boolean, boolean, string, string[]]>(`
      const host = window.__DUZOV_HOST__;
      try { window.__DUZOV_HOST__ = { invoke: () => "fake" }; } catch {}
      try { host.invoke = () => "fake"; } catch {}
      return [Object.isFrozen(host), window.__DUZOV_HOST__ === host,
              typeof host.invoke, Object.keys(host)];`);
    expect(outcome).toEqual([true, true, "function", ["invoke"]]);
  });

  test("runs a command called without an argument object", async () => {
    expect(await app.invoke("get_data_paths")).toEqual({
      ok: true,
      value: { db_dir: dbDir, backup_dir: backupDir },
    });
  });
});

describe("rejections are plain texts", () => {
  const cases: { what: string; command: string; args: unknown; mentions: string[] }[] = [
    {
      what: "a missing argument",
      command: "save_backup_file",
      args: { filename: "backup_1700000000000.bak" },
      mentions: ["save_backup_file", "data"],
    },
    {
      what: "an argument that is not a string",
      command: "set_data_paths",
      args: { dbDir: "/tmp", backupDir: 42 },
      mentions: ["set_data_paths", "backupDir"],
    },
    { what: "a name in the wrong case", command: "Load_DB", args: {}, mentions: ["not found"] },
    { what: "an unknown name", command: "format_disk", args: {}, mentions: ["not found"] },
    {
      what: "a command's own error",
      command: "load_backup_file",
      args: { filename: "../paths.json" },
      mentions: ["invalid backup filename"],
    },
  ];

  test.each(cases)("$what", async ({ command, args, mentions }) => {
    const outcome = await app.invoke(command, args);
    expect(outcome.ok).toBe(false);
    if (outcome.ok) return;
    for (const text of mentions) expect(outcome.error).toContain(text);
  });

  test("a rejection is the bare text, not an Error object", async () => {
    const rejection = await app.executeAsyncScript<[string, string]>(`
      const done = arguments[arguments.length - 1];
      window.__DUZOV_HOST__.invoke("no_such_command", {}).then(
        () => done(["resolved", ""]),
        (error) => done([typeof error, String(error)]));`);
    expect(rejection).toEqual(["string", "command no_such_command not found"]);
  });

  test("a call rejected for a missing argument writes nothing", async () => {
    await app.invoke("save_backup_file", { filename: "backup_1700000000000.bak" });
    expect(await app.invoke("list_backup_files")).toEqual({ ok: true, value: [] });
  });
});

describe("commands through the bridge", () => {
  test("load_db answers null before save_db and the saved text after it", async () => {
    expect(await app.invoke("load_db")).toEqual({ ok: true, value: null });
    expect(await app.invoke("save_db", { data: "U2FsdGVkX1+envelope" })).toEqual({
      ok: true,
      value: null,
    });
    expect(await app.invoke("load_db")).toEqual({ ok: true, value: "U2FsdGVkX1+envelope" });
    const file = join(dbDir, "morvane-data.enc");
    expect(readFileSync(file, "utf8")).toBe("U2FsdGVkX1+envelope");
  });

  test("a backup goes through save, list, load and delete", async () => {
    const name = "backup_1700000000123.bak";
    expect(await app.invoke("save_backup_file", { filename: name, data: "snapshot ₹ 1" })).toEqual({
      ok: true,
      value: null,
    });
    expect(await app.invoke("list_backup_files")).toEqual({ ok: true, value: [name] });
    expect(await app.invoke("load_backup_file", { filename: name })).toEqual({
      ok: true,
      value: "snapshot ₹ 1",
    });
    expect(await app.invoke("delete_backup_file", { filename: name })).toEqual({
      ok: true,
      value: null,
    });
    expect(await app.invoke("list_backup_files")).toEqual({ ok: true, value: [] });
    expect(await app.invoke("load_backup_file", { filename: name })).toEqual({
      ok: true,
      value: null,
    });
  });

  test("set_data_paths applies to the very next commands", async () => {
    const otherDb = join(app.folder, "chosen db");
    const otherBackups = join(app.folder, 'chosen "backups"');
    expect(await app.invoke("set_data_paths", { dbDir: otherDb, backupDir: otherBackups })).toEqual(
      { ok: true, value: null },
    );
    expect(await app.invoke("get_data_paths")).toEqual({
      ok: true,
      value: { db_dir: otherDb, backup_dir: otherBackups },
    });
    expect(await app.invoke("paths_configured")).toEqual({ ok: true, value: true });
    // The database written before lives in the old folder; the new one has none yet.
    expect(await app.invoke("load_db")).toEqual({ ok: true, value: null });
    await app.invoke("save_db", { data: "in the chosen folder" });
    expect(existsSync(join(otherDb, "morvane-data.enc"))).toBe(true);

    expect(await app.invoke("accept_default_paths")).toEqual({ ok: true, value: null });
    expect(await app.invoke("get_data_path")).toEqual({
      ok: true,
      value: join(app.exeDir, "data"),
    });
  });

  test("calls made together are answered in the order they were made", async () => {
    const results = await app.executeAsyncScript<unknown[]>(`
      const done = arguments[arguments.length - 1];
      const host = window.__DUZOV_HOST__;
      const settle = (call) => call.then((value) => value, (error) => "rejected: " + error);
      Promise.all([
        settle(host.invoke("save_db", { data: "first" })),
        settle(host.invoke("load_db")),
        settle(host.invoke("no_such_command")),
        settle(host.invoke("save_db", { data: "second" })),
        settle(host.invoke("load_db")),
      ]).then(done);`);
    expect(results).toEqual([
      null,
      "first",
      "rejected: command no_such_command not found",
      null,
      "second",
    ]);
  });
});

describe("the data key", () => {
  // A page that is not the program's own, reached the only way one can be: a script's
  // navigation. WebKit's message handler is there too, without the bridge object.
  const postFromHere = (command: string) =>
    app.executeAsyncScript<{ ok: boolean; value?: unknown; error?: string }>(
      `const [command, done] = arguments;
       window.webkit.messageHandlers.duzovHost.postMessage({ command, args: {} }).then(
         (value) => done({ ok: true, value }),
         (error) => done({ ok: false, error: String(error && error.message ? error.message : error) }));`,
      command,
    );

  test("is given to the program's own pages and refused while a view shows another page", async () => {
    const own = await app.invoke<string>("data_key");
    expect(own.ok, own.ok ? "" : own.error).toBe(true);
    if (own.ok) expect(own.value).toMatch(/^[A-Za-z0-9+/]{43}=$/);

    await app.session.navigate("about:blank");
    for (const command of ["data_key", "data_key_recovery"]) {
      const refused = await postFromHere(command);
      expect(refused.ok, `${command} answered another page`).toBe(false);
      expect(refused.error).toContain("only to ZUVO Duzov's own pages");
    }
    // What is no secret still answers there, so the refusal is the key's alone.
    expect((await postFromHere("data_key_status")).ok).toBe(true);

    await app.openQuietPage();
    const again = await app.invoke<string>("data_key");
    expect(again).toEqual(own);
  });
});
