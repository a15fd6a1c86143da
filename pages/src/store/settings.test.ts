import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { subscribeToChanges } from "./changes";
import { sealedPut } from "./recordIo";
import { setRecordRows } from "./rowStore";
import { defaultSettings, getSettings, saveSettings } from "./settings";
import { faultyRows, refuseTimes } from "../testing/faultyRows";
import { freshStore, type FreshStore } from "../testing/freshStore";

let store: FreshStore;
beforeEach(() => {
  store = freshStore();
});
afterEach(() => {
  vi.useRealTimers();
});

describe("settings", () => {
  it("are the defaults when nothing is stored", async () => {
    expect(await getSettings()).toEqual(defaultSettings);
    expect(Object.keys(defaultSettings)).toHaveLength(29);
  });

  it.each([
    [
      "an older record lacking fields",
      '{"member_price":80}',
      { ...defaultSettings, member_price: 80 },
    ],
    ["a record that is not an object", "[1,2]", defaultSettings],
    ["an unparsable record", "{not json", defaultSettings],
  ])("read %s with the defaults filled in", async (_name, stored, expected) => {
    await store.rows.write([await sealedPut("settings", "local", stored)]);
    expect(await getSettings()).toEqual(expected);
  });

  it("save whole with a new updated_at, keeping created_at", async () => {
    vi.useFakeTimers({ now: new Date("2025-03-14T10:00:00.000Z"), toFake: ["Date"] });
    const first = await saveSettings({ currency: "USD", currency_symbol: "$", updated_at: "x" });
    vi.setSystemTime(new Date("2025-03-15T10:00:00.000Z"));
    const second = await saveSettings({});
    expect(first.updated_at).toBe("2025-03-14T10:00:00.000Z");
    expect(second).toEqual({ ...first, updated_at: "2025-03-15T10:00:00.000Z" });
    expect(second.created_at).toBe(defaultSettings.created_at);
    expect(await getSettings()).toEqual(second);
  });

  it("saved twice at once keep both changes", async () => {
    await Promise.all([saveSettings({ currency: "USD" }), saveSettings({ ticket_title: "Gate" })]);
    expect(await getSettings()).toMatchObject({ currency: "USD", ticket_title: "Gate" });
  });

  it("announce a save to listeners, which already read the new value, and not a failed one", async () => {
    const seen: string[] = [];
    const stop = subscribeToChanges(() => void getSettings().then((s) => seen.push(s.currency)));
    await saveSettings({ currency: "USD" });
    const rows = faultyRows(store.rows);
    rows.refuse = refuseTimes(1, () => new Error("database is locked"));
    setRecordRows(rows);
    await expect(saveSettings({ currency: "EUR" })).rejects.toThrow("database is locked");
    await vi.waitFor(() => expect(seen).toEqual(["USD"]));
    stop();
    expect((await getSettings()).currency).toBe("USD");
  });
});
