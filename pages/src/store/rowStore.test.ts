import "fake-indexeddb/auto";
import { afterEach, describe, expect, it, vi } from "vitest";
import { createBrowserRows } from "./browserRows";
import { recordRows, setRecordRows } from "./rowStore";

afterEach(() => {
  vi.unstubAllGlobals();
  setRecordRows(undefined);
});

describe("the rows under the store", () => {
  it("are the browser's without the host, and stay chosen when a bridge appears later", async () => {
    const rows = recordRows();
    expect(await rows.status()).toMatchObject({ file: "IndexedDB zuvo-duzov-records" });
    vi.stubGlobal("window", { __DUZOV_HOST__: { invoke: vi.fn() } });
    expect(recordRows()).toBe(rows);
  });

  it("are the host's when the bridge is present", async () => {
    const status = { state: "ready", file: "/data/records.sqlite", reason: null };
    const invoke = vi.fn(async () => status);
    vi.stubGlobal("window", { __DUZOV_HOST__: { invoke } });
    expect(await recordRows().status()).toEqual(status);
    expect(invoke).toHaveBeenCalledWith("record_status", {});
  });

  it("can be replaced, and chosen afresh after", () => {
    const replacement = createBrowserRows("replacement");
    setRecordRows(replacement);
    expect(recordRows()).toBe(replacement);
    setRecordRows(undefined);
    expect(recordRows()).not.toBe(replacement);
  });
});
