// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { sealWithPassphrase } from "./envelope";
import { openRecordStore } from "./openRecordStore";
import { devicePassphrase, scrambleDeviceId, storePassphrase } from "./passphrase";
import { setRecordRows } from "./rowStore";
import { getSettings } from "./settings";
import { installFakeHost } from "../testing/fakeHost";
import { faultyRows, refuseTimes } from "../testing/faultyRows";
import { freshStore, type FreshStore } from "../testing/freshStore";

const OLD_DEVICE = "9b2f6c1e-3d4a-4b5c-8d6e-7f8091a2b3c4";

let store: FreshStore;
beforeEach(() => {
  store = freshStore();
});
afterEach(() => {
  vi.restoreAllMocks();
});

describe("openRecordStore", () => {
  it("keeps the device identifier of the older version in a plain browser", async () => {
    store.local.setItem("zq__device_mid", scrambleDeviceId(OLD_DEVICE));
    store.local.setItem(
      "zq_ticket_settings",
      sealWithPassphrase('ZQ1:{"currency":"USD"}', devicePassphrase(OLD_DEVICE)),
    );
    expect(await openRecordStore()).toEqual({ state: "ready" });
    expect(storePassphrase()).toBe(devicePassphrase(OLD_DEVICE));
    expect((await getSettings()).currency).toBe("USD");
  });

  it("under the host seals under the machine's identifier from then on", async () => {
    const host = installFakeHost("machine-0001");
    try {
      expect(await openRecordStore()).toEqual({ state: "ready" });
      expect(storePassphrase()).toBe(devicePassphrase("machine-0001"));
    } finally {
      host.uninstall();
    }
  });

  it("still settles the device and shows the page when the import fails", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const rows = faultyRows(store.rows);
    rows.refuse = refuseTimes(1, () => new Error("disk full"));
    setRecordRows(rows);
    store.local.setItem("zq_expenses", "[]");
    expect(await openRecordStore()).toEqual({ state: "ready" });
    expect(warn).toHaveBeenCalledWith(expect.stringContaining("[start]"), expect.any(Error));
    expect(await store.rows.count("device")).toBe(1);
    expect(await store.rows.count("meta")).toBe(0);
  });
});
