// The web view keeps the pages' storage on app://main between runs of the program.

import { existsSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, expect, test } from "vitest";
import { start, type WindowApp } from "./harness";

let app: WindowApp;

beforeAll(async () => {
  app = await start();
});

afterAll(async () => {
  await app?.stop();
});

const writeIndexedDb = `
  const [value, done] = arguments;
  const open = indexedDB.open("duzov-window-test", 1);
  open.onupgradeneeded = () => open.result.createObjectStore("records");
  open.onerror = () => done("open failed: " + open.error);
  open.onsuccess = () => {
    const tx = open.result.transaction("records", "readwrite");
    tx.objectStore("records").put(value, "party");
    tx.oncomplete = () => { open.result.close(); done("written"); };
    tx.onerror = () => done("write failed: " + tx.error);
  };`;

const readIndexedDb = `
  const done = arguments[0];
  const open = indexedDB.open("duzov-window-test", 1);
  open.onupgradeneeded = () => open.result.createObjectStore("records");
  open.onerror = () => done("open failed: " + open.error);
  open.onsuccess = () => {
    const get = open.result.transaction("records").objectStore("records").get("party");
    get.onsuccess = () => { open.result.close(); done(get.result ?? null); };
    get.onerror = () => done("read failed: " + get.error);
  };`;

test("the pages run in a secure context with working storage", async () => {
  const facts = await app.executeScript<[string, boolean, string, string]>(`
    localStorage.setItem("duzov_window_probe", "ok");
    sessionStorage.setItem("duzov_window_probe", "ok");
    return [location.origin, isSecureContext, localStorage.getItem("duzov_window_probe"),
            sessionStorage.getItem("duzov_window_probe")];`);
  expect(facts).toEqual(["app://main", true, "ok", "ok"]);
  expect(await app.executeAsyncScript(writeIndexedDb, { adults: 2, children: 1 })).toBe("written");
  expect(await app.executeAsyncScript(readIndexedDb)).toEqual({ adults: 2, children: 1 });
});

test("local storage and IndexedDB survive a restart of the program", async () => {
  await app.executeScript(`localStorage.setItem("duzov_window_probe", "kept ₹ across runs");`);
  await app.executeAsyncScript(writeIndexedDb, "kept in IndexedDB");
  const firstPid = app.pid();

  await app.restart();

  expect(app.pid()).not.toBe(firstPid);
  expect(await app.executeScript(`return localStorage.getItem("duzov_window_probe");`)).toBe(
    "kept ₹ across runs",
  );
  expect(await app.executeAsyncScript(readIndexedDb)).toBe("kept in IndexedDB");
  expect(existsSync(join(app.dataHome, "com.zuvo.duzov"))).toBe(true);
  expect(existsSync(join(app.home, ".local"))).toBe(false);
});
