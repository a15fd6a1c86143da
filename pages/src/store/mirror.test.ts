// @vitest-environment happy-dom
import "fake-indexeddb/auto";
import { IDBFactory } from "fake-indexeddb";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { signIn } from "./credentials";
import {
  decryptDatabasePayload,
  encryptDatabasePayload,
  flushMirror,
  forgetBrowserDatabase,
  restoreFromMirror,
  scheduleMirror,
  takeSnapshot,
} from "./mirror";
import { addTransaction, getTransactions } from "./records";
import { installFakeHost, type FakeHost } from "./testing/fake-host";
import { freshStore, type FreshStore } from "./testing/fresh-store";
import { CHANGE_EVENT, subscribeToChanges, writeValue } from "./values";

let store: FreshStore;
beforeEach(async () => {
  await forgetBrowserDatabase();
  globalThis.indexedDB = new IDBFactory();
  store = freshStore();
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("takeSnapshot", () => {
  it("holds every non-empty zq key as stored, and never the session flag", () => {
    store.local.setItem("zq_a", "envelope-a");
    store.local.setItem("other", "x");
    store.local.setItem("zq_empty", "");
    store.local.setItem("zq_backup_1700000000000", "backup");
    writeValue("zq_admin_auth", '{"username":"admin","password":"1234"}');
    expect(signIn("admin", "1234")).toBe(true);
    const snapshot = takeSnapshot();
    expect(Object.keys(snapshot)).toEqual(["zq_a", "zq_backup_1700000000000", "zq_admin_auth"]);
    expect(snapshot.zq_a).toBe("envelope-a");
    expect(JSON.stringify(snapshot)).not.toContain("zq_admin_session");
    expect(store.session.getItem("zq_admin_session")).toBe("1");
  });
});

describe("with the host", () => {
  let host: FakeHost;
  beforeEach(() => {
    host = installFakeHost();
  });
  afterEach(() => host.uninstall());

  it("ten writes 100 ms apart give one save_db, 500 ms after the last", async () => {
    vi.useFakeTimers();
    for (let i = 0; i < 10; i++) {
      writeValue("zq_expenses", `[${i}]`);
      await vi.advanceTimersByTimeAsync(100);
    }
    expect(host.callsOf("save_db")).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(399);
    expect(host.callsOf("save_db")).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(host.callsOf("save_db")).toHaveLength(1);
    const saved = JSON.parse(decryptDatabasePayload(host.databaseFile!)!) as Record<string, string>;
    expect(saved).toEqual(takeSnapshot());
  });

  it("a flush on demand cancels the pending one", async () => {
    vi.useFakeTimers();
    scheduleMirror();
    await flushMirror();
    await vi.advanceTimersByTimeAsync(1000);
    expect(host.callsOf("save_db")).toHaveLength(1);
  });

  it("a failed save is logged with [persist] and nothing else happens", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    host.failing.set("save_db", "Permission denied (os error 13)");
    await flushMirror();
    expect(warn).toHaveBeenCalledWith(
      expect.stringContaining("[persist]"),
      "Permission denied (os error 13)",
    );
  });

  it("a key removed just before closing is still in the file and comes back", async () => {
    addTransaction({ ticket_number: "x" } as never);
    await flushMirror();
    store.local.removeItem("zq_ticket_transactions"); // the 500 ms never came
    freshStore();
    expect(await restoreFromMirror()).toBe(true);
    expect(getTransactions().map((t) => t.ticket_number)).toEqual(["x"]);
  });

  it.each([
    ["no file", null, false],
    ["an empty file", "", false],
    ["a snapshot without members", () => encryptDatabasePayload("{}"), false],
    ["a payload under another passphrase", "U2FsdGVkX1/7xfzAUDa3wiQIo9MDo4r+cR2T9Ih2Em8=", false],
    ["text that is neither payload nor JSON", "garbage", false],
    ["plain JSON after white space", '\n  {"zq_a":"A"}', true],
    ["plain JSON that is broken", '  {"zq_a":', false],
    ["an encrypted snapshot", () => encryptDatabasePayload('{"zq_a":"A"}'), true],
  ])("restores from %s: %s", async (_name, file, expected) => {
    host.databaseFile = typeof file === "function" ? file() : file;
    expect(await restoreFromMirror()).toBe(expected);
    expect(store.local.getItem("zq_a")).toBe(expected ? "A" : null);
  });

  it("fills only keys that are absent or empty, quietly", async () => {
    store.local.setItem("zq_kept", "mine");
    store.local.setItem("zq_empty", "");
    host.databaseFile = encryptDatabasePayload(
      JSON.stringify({ zq_kept: "theirs", zq_empty: "filled", zq_new: "new", zq_blank: "" }),
    );
    const listener = vi.fn();
    const stop = subscribeToChanges(listener);
    vi.useFakeTimers();
    expect(await restoreFromMirror()).toBe(true);
    await vi.advanceTimersByTimeAsync(1000);
    stop();
    expect([store.local.getItem("zq_kept"), store.local.getItem("zq_empty")]).toEqual([
      "mine",
      "filled",
    ]);
    expect(store.local.getItem("zq_new")).toBe("new");
    expect(store.local.getItem("zq_blank")).toBeNull();
    expect(listener).not.toHaveBeenCalled();
    expect(host.callsOf("save_db")).toHaveLength(0);
  });

  it("a failing load leaves the storage as it is", async () => {
    vi.spyOn(console, "warn").mockImplementation(() => {});
    host.failing.set("load_db", "Access is denied. (os error 5)");
    store.local.setItem("zq_a", "mine");
    expect(await restoreFromMirror()).toBe(false);
    expect(store.local.getItem("zq_a")).toBe("mine");
  });

  it("the change event is dispatched on the page's window with the key", () => {
    const details: unknown[] = [];
    const listener = (event: Event) => details.push((event as CustomEvent).detail);
    window.addEventListener(CHANGE_EVENT, listener);
    writeValue("zq_expenses", "[]");
    window.removeEventListener(CHANGE_EVENT, listener);
    expect(details).toEqual([{ key: "zq_expenses" }]);
  });
});

describe("without the host", () => {
  it("keeps the snapshot, unencrypted, in the browser database and restores it", async () => {
    writeValue("zq_expenses", "[1]");
    store.local.setItem("zq__device_mid", "mid");
    await flushMirror();
    const stored = await new Promise<unknown>((resolve) => {
      const open = indexedDB.open("morvane-persist", 1);
      open.onsuccess = () => {
        const get = open.result.transaction("kv").objectStore("kv").get("all_data");
        get.onsuccess = () => resolve(get.result);
      };
    });
    expect(JSON.parse(stored as string)).toEqual(takeSnapshot());

    const emptied = freshStore();
    expect(await restoreFromMirror()).toBe(true);
    expect(emptied.local.getItem("zq__device_mid")).toBe("mid");
  });

  it("restores nothing from an empty browser database", async () => {
    expect(await restoreFromMirror()).toBe(false);
  });

  it("does nothing without a browser database", async () => {
    await forgetBrowserDatabase();
    // @ts-expect-error -- a browser without IndexedDB
    delete globalThis.indexedDB;
    writeValue("zq_expenses", "[1]");
    await expect(flushMirror()).resolves.toBeUndefined();
    expect(await restoreFromMirror()).toBe(false);
  });
});
