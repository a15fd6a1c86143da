// @vitest-environment happy-dom
import "fake-indexeddb/auto";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ensureDeviceIdentity } from "./device-identity";
import { cancelScheduledMirror } from "./mirror";
import {
  DEVICE_ID_KEY,
  descrambleDeviceId,
  devicePassphrase,
  scrambleDeviceId,
  storePassphrase,
} from "./passphrase";
import { installFakeHost, type FakeHost } from "./testing/fake-host";
import { freshStore, type FreshStore } from "./testing/fresh-store";

const MACHINE = "4C4C4544-0042-3610-8053-B7C04F4D3732";

let store: FreshStore;
beforeEach(() => {
  store = freshStore();
});
afterEach(() => {
  cancelScheduledMirror();
  vi.restoreAllMocks();
});

function storedId(): string {
  return descrambleDeviceId(store.local.getItem(DEVICE_ID_KEY) ?? "");
}

describe("with the host", () => {
  let host: FakeHost;
  beforeEach(() => {
    host = installFakeHost(MACHINE);
  });
  afterEach(() => host.uninstall());

  it("stores the machine's identifier at every start, replacing an older one", async () => {
    store.local.setItem(DEVICE_ID_KEY, scrambleDeviceId("old-browser-id"));
    expect(await ensureDeviceIdentity()).toBe(MACHINE);
    expect(storedId()).toBe(MACHINE);
    expect(storePassphrase()).toBe(devicePassphrase(MACHINE));
  });

  it.each([
    ["a failing call, with a warning", "failing", true],
    ["an empty answer, without one", "empty", false],
  ])("after %s keeps the stored identifier", async (_name, how, warns) => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    if (how === "failing") host.failing.set("get_machine_id", "reg query failed");
    else host.machineId = "";
    store.local.setItem(DEVICE_ID_KEY, scrambleDeviceId("kept-id"));
    expect(await ensureDeviceIdentity()).toBe("kept-id");
    expect(warn).toHaveBeenCalledTimes(warns ? 1 : 0);
    expect(host.callsOf("save_db")).toHaveLength(0);
  });

  it("with neither makes a random one and saves the database at once", async () => {
    host.machineId = "";
    const id = await ensureDeviceIdentity();
    expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(storedId()).toBe(id);
    expect(host.callsOf("save_db")).toHaveLength(1);
  });
});

describe("in a plain browser", () => {
  it("makes a random identifier once and keeps it for good", async () => {
    const first = await ensureDeviceIdentity();
    expect(await ensureDeviceIdentity()).toBe(first);
    expect(storedId()).toBe(first);
  });

  it("replaces a stored value that descrambles to nothing", async () => {
    store.local.setItem(DEVICE_ID_KEY, "not base64 !");
    const id = await ensureDeviceIdentity();
    expect(id).toHaveLength(36);
    expect(storedId()).toBe(id);
  });
});
