import { beforeEach, describe, expect, it } from "vitest";
import { openWithPassphrase, sealWithPassphrase } from "./envelope";
import {
  adoptDeviceId,
  descrambleDeviceId,
  devicePassphrase,
  scrambleDeviceId,
  storePassphrase,
} from "./passphrase";
import { readRecordText, sealedPut } from "./recordIo";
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

describe("a record sealed before the device identifier was known", () => {
  it("stays readable and moves to the device passphrase when it is next written", async () => {
    await store.rows.write([sealedPut("settings", "local", '{"currency":"USD"}')]);
    adoptDeviceId(DEVICE_ID);
    expect((await getSettings()).currency).toBe("USD");
    await saveSettings({ ticket_title: "Gate" });
    const body = (await store.rows.read("settings", "local"))!;
    expect(openWithPassphrase(body, devicePassphrase(DEVICE_ID))).toMatch(/^ZQ1:\{/);
    expect(openWithPassphrase(body, fallbackPassphrase)).toBeNull();
    expect(await readRecordText("settings", "local")).toContain('"currency":"USD"');
  });
});
