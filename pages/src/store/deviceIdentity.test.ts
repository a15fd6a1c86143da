// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DEVICE_ROW_ID, ensureDeviceIdentity } from "./deviceIdentity";
import {
  descrambleDeviceId,
  devicePassphrase,
  scrambleDeviceId,
  storePassphrase,
} from "./passphrase";
import { setRecordRows } from "./rowStore";
import type { RowWrite } from "./rows";
import { installFakeHost, type FakeHost } from "../testing/fakeHost";
import { faultyRows, type FaultyRows } from "../testing/faultyRows";
import { freshStore, type FreshStore } from "../testing/freshStore";

const MACHINE = "4C4C4544-0042-3610-8053-B7C04F4D3732";
const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

let store: FreshStore;
let rows: FaultyRows;
beforeEach(() => {
  store = freshStore();
  rows = faultyRows(store.rows);
  setRecordRows(rows);
});
afterEach(() => {
  vi.restoreAllMocks();
});

function storeDeviceBody(body: string): Promise<void> {
  return store.rows.write([
    { op: "put", kind: "device", id: DEVICE_ROW_ID, day: "", created: "", body },
  ]);
}

async function storedId(): Promise<string> {
  return descrambleDeviceId((await store.rows.read("device", DEVICE_ROW_ID)) ?? "");
}

describe("with the host", () => {
  let host: FakeHost;
  beforeEach(() => {
    host = installFakeHost(MACHINE);
  });
  afterEach(() => host.uninstall());

  it("stores the machine's identifier when the row holds another, and seals under it", async () => {
    await storeDeviceBody(scrambleDeviceId("old-browser-id"));
    expect(await ensureDeviceIdentity()).toBe(MACHINE);
    expect(await storedId()).toBe(MACHINE);
    expect(storePassphrase()).toBe(devicePassphrase(MACHINE));
  });

  it("writes nothing when the row holds it already", async () => {
    await storeDeviceBody(scrambleDeviceId(MACHINE));
    expect(await ensureDeviceIdentity()).toBe(MACHINE);
    expect(rows.batches).toEqual([]);
  });

  it.each([
    ["a failing call, with a warning", "failing", true],
    ["an empty answer, without one", "empty", false],
  ])("after %s keeps the stored identifier", async (_name, how, warns) => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    if (how === "failing") host.failing.set("get_machine_id", "reg query failed");
    else host.machineId = "";
    await storeDeviceBody(scrambleDeviceId("kept-id"));
    expect(await ensureDeviceIdentity()).toBe("kept-id");
    expect(warn).toHaveBeenCalledTimes(warns ? 1 : 0);
    expect(rows.batches).toEqual([]);
    expect(storePassphrase()).toBe(devicePassphrase("kept-id"));
  });

  it("with neither makes a random one and stores it at once", async () => {
    host.machineId = "";
    const id = await ensureDeviceIdentity();
    expect(id).toMatch(UUID_V4);
    expect(await storedId()).toBe(id);
  });
});

describe("in a plain browser", () => {
  it("makes a random identifier once and keeps it for good", async () => {
    const first = await ensureDeviceIdentity();
    expect(await ensureDeviceIdentity()).toBe(first);
    expect(await storedId()).toBe(first);
    expect(rows.batches).toHaveLength(1);
  });

  it("replaces a stored value that descrambles to nothing", async () => {
    await storeDeviceBody("not base64 !");
    const id = await ensureDeviceIdentity();
    expect(id).toMatch(UUID_V4);
    expect(await storedId()).toBe(id);
  });

  it("takes the identifier another window stored first", async () => {
    rows.beforeWrite = async (batch: readonly RowWrite[]) => {
      if (batch.some((w) => w.kind === "device")) await storeDeviceBody(scrambleDeviceId("theirs"));
    };
    expect(await ensureDeviceIdentity()).toBe("theirs");
    expect(storePassphrase()).toBe(devicePassphrase("theirs"));
  });
});
