import "fake-indexeddb/auto";
import { afterEach, describe, expect, it, vi } from "vitest";
import { createBrowserRows } from "./browserRows";
import { describeRowContract } from "../testing/rowContract";

let databases = 0;
const freshName = () => `rows-test-${++databases}`;

function settled(request: IDBRequest | IDBOpenDBRequest): Promise<void> {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve();
    request.onerror = () => reject(request.error ?? new Error("the browser database failed"));
  });
}

describeRowContract("IndexedDB", async () => createBrowserRows(freshName()));

describe("the browser database", () => {
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  it("names itself and keeps rows and their order for the next opening", async () => {
    const name = freshName();
    const first = createBrowserRows(name);
    expect(await first.status()).toEqual({
      state: "ready",
      file: `IndexedDB ${name}`,
      reason: null,
    });
    await first.write([
      { op: "put", kind: "expense", id: "old", day: "2025-03-01", created: "", body: "1" },
    ]);
    const second = createBrowserRows(name);
    await second.write([
      { op: "put", kind: "expense", id: "new", day: "2025-03-01", created: "", body: "2" },
    ]);
    const page = await second.query({ kind: "expense", limit: 5 });
    expect(page.rows.map((row) => row.id)).toEqual(["new", "old"]);
  });

  it("lets another tab delete the database, and opens a new one on next use", async () => {
    const name = freshName();
    const rows = createBrowserRows(name);
    await rows.write([{ op: "put", kind: "meta", id: "m", day: "", created: "", body: "x" }]);
    await settled(indexedDB.deleteDatabase(name));
    expect(await rows.read("meta", "m")).toBeNull();
    await rows.write([{ op: "put", kind: "meta", id: "m", day: "", created: "", body: "y" }]);
    expect(await rows.read("meta", "m")).toBe("y");
  });

  it.each<[string, (name: string) => Promise<void>, RegExp]>([
    [
      "a newer version",
      async (name) => {
        const request = indexedDB.open(name, 2);
        await settled(request);
        request.result.close();
      },
      /version/i,
    ],
    [
      "no rows store",
      async (name) => {
        const request = indexedDB.open(name, 1);
        await settled(request);
        request.result.close();
      },
      /rows/,
    ],
    [
      "no IndexedDB at all",
      async () => {
        vi.stubGlobal("indexedDB", undefined);
      },
      /IndexedDB/,
    ],
  ])(
    "is damaged when it finds %s, and refuses to read or write",
    async (_name, prepare, reason) => {
      const name = freshName();
      await prepare(name);
      const rows = createBrowserRows(name);
      const status = await rows.status();
      expect(status).toMatchObject({ state: "damaged", file: `IndexedDB ${name}` });
      expect(status.reason).toMatch(reason);
      const refusal = new RegExp(`"${name}" cannot be opened`);
      await expect(rows.read("meta", "m")).rejects.toThrow(refusal);
      await expect(rows.write([{ op: "clear", kind: "meta" }])).rejects.toThrow(refusal);
    },
  );
});
