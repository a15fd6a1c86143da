import { beforeEach, describe, expect, it } from "vitest";
import { openWithPassphrase, sealWithPassphrase } from "./envelope";
import {
  adoptDeviceId,
  descrambleDeviceId,
  devicePassphrase,
  scrambleDeviceId,
  storePassphrase,
} from "./passphrase";
import { adoptDataKey } from "./dataKey";
import { readRecordText } from "./recordIo";
import { fallbackPassphrase } from "./secrets";
import { getSettings, saveSettings } from "./settings";
import { freshStore, type FreshStore } from "../testing/freshStore";
import { decryptEnvelope, encryptEnvelope, openEnvelopeWith } from "./values";

const DEVICE_ID = "9b2f6c1e-3d4a-4b5c-8d6e-7f8091a2b3c4";

let store: FreshStore;
beforeEach(() => {
  store = freshStore();
});

describe("the device identifier's stored form", () => {
  it.each([
    ["a UUID", DEVICE_ID],
    ["a registry GUID in upper case", "4C4C4544-0042-3610-8053-B7C04F4D3732"],
    ["non-ASCII text", "machine-Ω-🎟"],
    ["the empty text", ""],
    ["text that begins with a byte-order mark", "\ufeff" + DEVICE_ID],
  ])("descrambles %s to itself", (_name, id) => {
    const scrambled = scrambleDeviceId(id);
    if (id !== "") expect(scrambled).not.toContain(id.slice(0, 8));
    expect(descrambleDeviceId(scrambled)).toBe(id);
  });

  it("descrambles text that is not Base64 to the empty identifier", () => {
    expect(descrambleDeviceId("%%% not base64 %%%")).toBe("");
  });

  it("descrambles bytes that are not UTF-8 with replacement characters", () => {
    const notUtf8 = scrambleDeviceId("ab");
    const bytes = Uint8Array.from(atob(notUtf8), (c) => c.charCodeAt(0));
    bytes[0] = bytes[0]! ^ "a".charCodeAt(0) ^ 0xff; // the first plain byte becomes 0xff
    expect(descrambleDeviceId(btoa(String.fromCharCode(...bytes)))).toMatch(/^\ufffd/);
  });
});

describe("storePassphrase", () => {
  it.each([
    ["no identifier known", "", fallbackPassphrase],
    ["a UUID", DEVICE_ID, devicePassphrase(DEVICE_ID)],
  ])("with %s", (_name, id, expected) => {
    adoptDeviceId(id);
    expect(storePassphrase()).toBe(expected);
  });

  it.each([
    ["a UUID is cut to 24 characters without hyphens", DEVICE_ID, "9b2f6c1e3d4a4b5c8d6e7f80"],
    ["a short identifier is used whole", "ab-cd-12", "abcd12"],
  ])("%s", (_name, id, tail) => {
    const passphrase = devicePassphrase(id);
    expect(passphrase.endsWith(tail)).toBe(true);
    expect(passphrase.length).toBe(8 + tail.length);
  });
});

describe("envelopes", () => {
  it("seal the tagged text under the passphrase in force", () => {
    adoptDeviceId(DEVICE_ID);
    const envelope = encryptEnvelope('{"a":1}');
    expect(openWithPassphrase(envelope, devicePassphrase(DEVICE_ID))).toBe('ZQ1:{"a":1}');
    expect(decryptEnvelope(envelope)).toBe('{"a":1}');
  });

  it("differ for the same text, and both open", () => {
    const first = encryptEnvelope("[]");
    const second = encryptEnvelope("[]");
    expect(first).not.toBe(second);
    expect([decryptEnvelope(first), decryptEnvelope(second)]).toEqual(["[]", "[]"]);
  });

  it.each([
    ["without the tag", "[]"],
    ["with a byte-order mark before the tag", "\ufeffZQ1:[]"],
  ])("count a text %s as failed", (_name, plain) => {
    expect(decryptEnvelope(sealWithPassphrase(plain, fallbackPassphrase))).toBeNull();
  });

  it("of another device read as absent", () => {
    const foreign = sealWithPassphrase("ZQ1:[]", devicePassphrase("other-machine-id"));
    adoptDeviceId(DEVICE_ID);
    expect(decryptEnvelope(foreign)).toBeNull();
    expect(
      openEnvelopeWith(foreign, [fallbackPassphrase, devicePassphrase("other-machine-id")]),
    ).toBe("[]");
  });

  it("read the envelope of the empty text as the empty text", () => {
    expect(decryptEnvelope(encryptEnvelope(""))).toBe("");
  });
});

describe("a record sealed by an older version", () => {
  it.each([
    ["before the device identifier was known", fallbackPassphrase],
    ["under the device passphrase", devicePassphrase(DEVICE_ID)],
  ])("%s stays readable and moves under the data key when it is next written", async (_n, pass) => {
    const older = sealWithPassphrase('ZQ1:{"currency":"USD"}', pass);
    await store.rows.write([
      { op: "put", kind: "settings", id: "local", day: "", created: "", body: older },
    ]);
    adoptDeviceId(DEVICE_ID);
    expect((await getSettings()).currency).toBe("USD");
    await saveSettings({ ticket_title: "Gate" });
    const body = (await store.rows.read("settings", "local"))!;
    expect(body).toMatch(/^ZK1:/);
    expect(openWithPassphrase(body, pass)).toBeNull();
    expect(await readRecordText("settings", "local")).toContain('"currency":"USD"');
  });
});

describe("a record sealed under the data key", () => {
  it("does not open once the key is gone, and nothing is sealed without one", async () => {
    await saveSettings({ currency: "USD" });
    adoptDataKey(null);
    expect(await readRecordText("settings", "local")).toBeNull();
    await expect(saveSettings({ currency: "EUR" })).rejects.toThrow(/records are locked/);
    expect(await store.rows.read("settings", "local")).toMatch(/^ZK1:/);
  });
});
