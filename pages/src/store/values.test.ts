import { beforeEach, describe, expect, it, vi } from "vitest";
import { openWithPassphrase, sealWithPassphrase } from "./envelope";
import {
  DEVICE_ID_KEY,
  descrambleDeviceId,
  devicePassphrase,
  scrambleDeviceId,
  storePassphrase,
} from "./passphrase";
import { fallbackPassphrase } from "./secrets";
import { freshStore, type FreshStore } from "./testing/fresh-store";
import { hostileTexts } from "./testing/hostile-inputs";
import {
  decryptEnvelope,
  emitChange,
  encryptEnvelope,
  readValue,
  subscribeToChanges,
  writeValue,
} from "./values";

const DEVICE_ID = "9b2f6c1e-3d4a-4b5c-8d6e-7f8091a2b3c4";

let store: FreshStore;
beforeEach(() => {
  store = freshStore();
});

function storeDeviceId(id: string): void {
  store.local.setItem(DEVICE_ID_KEY, scrambleDeviceId(id));
}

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
    ["no identifier stored", null, fallbackPassphrase],
    ["an empty stored value", "", fallbackPassphrase],
    ["a stored value that is not Base64", "***", fallbackPassphrase],
    ["a UUID", scrambleDeviceId(DEVICE_ID), devicePassphrase(DEVICE_ID)],
  ])("with %s", (_name, stored, expected) => {
    if (stored !== null) store.local.setItem(DEVICE_ID_KEY, stored);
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
    storeDeviceId(DEVICE_ID);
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
    storeDeviceId(DEVICE_ID);
    expect(decryptEnvelope(foreign)).toBeNull();
  });
});

describe("readValue and writeValue", () => {
  it("a value under the fallback passphrase stays readable and moves to the device passphrase when written", () => {
    writeValue("zq_commissions", "[1]");
    storeDeviceId(DEVICE_ID);
    expect(readValue("zq_commissions")).toBe("[1]");
    writeValue("zq_commissions", "[1,2]");
    const stored = store.local.getItem("zq_commissions")!;
    expect(openWithPassphrase(stored, devicePassphrase(DEVICE_ID))).toBe("ZQ1:[1,2]");
    expect(openWithPassphrase(stored, fallbackPassphrase)).toBeNull();
  });

  it.each([["[]"], ["5"], ['{"id":"local","member_price":80}'], ['"text"'], ["null"]])(
    "migrates the plain JSON %s into an envelope without announcing it",
    (plain) => {
      store.local.setItem("zq_expenses", plain);
      const listener = vi.fn();
      const stop = subscribeToChanges(listener);
      expect(readValue("zq_expenses")).toBe(plain);
      stop();
      const stored = store.local.getItem("zq_expenses")!;
      expect(stored).not.toBe(plain);
      expect(decryptEnvelope(stored)).toBe(plain);
      expect(listener).not.toHaveBeenCalled();
    },
  );

  it.each([
    ["an absent key", null],
    ["the empty text", ""],
    ["text that is neither an envelope nor JSON", "U2FsdGVkX1 garbage"],
    ["an envelope of another device", sealWithPassphrase("ZQ1:[]", devicePassphrase("x-y-z"))],
  ])("reads %s as absent and leaves it as it is", (_name, stored) => {
    if (stored !== null) store.local.setItem("zq_expenses", stored);
    expect(readValue("zq_expenses")).toBeNull();
    expect(store.local.getItem("zq_expenses")).toBe(stored);
  });

  it("reads the envelope of the empty text as the empty text", () => {
    writeValue("zq_msg_sms", "");
    expect(store.local.getItem("zq_msg_sms")).not.toBe("");
    expect(readValue("zq_msg_sms")).toBe("");
  });

  it("announces a write to listeners, which already see the new value", () => {
    const seen: (string | null)[] = [];
    const stop = subscribeToChanges(() => seen.push(readValue("zq_ticket_settings")));
    writeValue("zq_ticket_settings", '{"currency":"USD"}');
    stop();
    writeValue("zq_ticket_settings", "{}");
    expect(seen).toEqual(['{"currency":"USD"}']);
  });

  it("lets a full storage reach the caller without announcing anything", () => {
    store = freshStore(64);
    const listener = vi.fn();
    const stop = subscribeToChanges(listener);
    expect(() => writeValue("zq_expenses", "[]")).toThrow(/quota/i);
    stop();
    expect(listener).not.toHaveBeenCalled();
  });
});

describe("the change event", () => {
  it("runs a listener until it unsubscribes", () => {
    const listener = vi.fn();
    const stop = subscribeToChanges(listener);
    emitChange("zq_expenses");
    emitChange();
    stop();
    emitChange("zq_expenses");
    expect(listener).toHaveBeenCalledTimes(2);
  });
});

describe("hostile texts", () => {
  it.each(hostileTexts)("%s round-trips through writeValue and readValue", (_name, text) => {
    writeValue("zq_msg_email", text);
    // Lone surrogates cannot be UTF-8; they come back as U+FFFD, like any web text.
    const wellFormed = text.replace(
      /[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g,
      "\ufffd",
    );
    expect(readValue("zq_msg_email")).toBe(wellFormed);
  });

  it.each(hostileTexts)(
    "%s stored as is reads as absent or as JSON, never throws",
    (_name, text) => {
      store.local.setItem("zq_msg_sms", text);
      const read = readValue("zq_msg_sms");
      expect(read === null || read === text).toBe(true);
    },
  );
});
