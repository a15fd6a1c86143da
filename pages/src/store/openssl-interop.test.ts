// @vitest-environment happy-dom
// The stored formats against Debian's openssl command, the reference implementation.
import { execFileSync } from "node:child_process";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { encryptDatabasePayload, restoreFromMirror, takeSnapshot, flushMirror } from "./mirror";
import { DEVICE_ID_KEY, devicePassphrase, scrambleDeviceId } from "./passphrase";
import { databasePassphrase, fallbackPassphrase } from "./secrets";
import { installFakeHost, type FakeHost } from "./testing/fake-host";
import { freshStore, type FreshStore } from "./testing/fresh-store";
import { decryptEnvelope, encryptEnvelope, readValue, writeValue } from "./values";

const DEVICE_ID = "4c4c4544-0042-3610-8053-b7c04f4d3732";

function opensslDecrypt(sealed: string, passphrase: string): string {
  return execFileSync(
    "openssl",
    ["enc", "-d", "-aes-256-cbc", "-md", "md5", "-a", "-A", "-pass", `pass:${passphrase}`],
    { input: sealed, stdio: ["pipe", "pipe", "ignore"] },
  ).toString("utf8");
}

function opensslEncrypt(plain: string, passphrase: string): string {
  return execFileSync(
    "openssl",
    ["enc", "-aes-256-cbc", "-md", "md5", "-a", "-A", "-salt", "-pass", `pass:${passphrase}`],
    { input: plain, stdio: ["pipe", "pipe", "ignore"] },
  )
    .toString("utf8")
    .trim();
}

const texts = [
  ["an empty list", "[]"],
  ["a ticket list", '[{"ticket_number":"20250314-ZUVO-001","total_amount":250,"notes":null}]'],
  ["non-ASCII text", '{"header_title":"टिकट घर ₹","footer_text":"Danke 🎟️"}'],
  ["a counter", "1000"],
];

let store: FreshStore;
beforeEach(() => {
  store = freshStore();
});

describe.each([
  ["the fallback passphrase", null, fallbackPassphrase],
  ["the device passphrase", DEVICE_ID, devicePassphrase(DEVICE_ID)],
])("envelopes under %s", (_name, deviceId, passphrase) => {
  beforeEach(() => {
    if (deviceId) store.local.setItem(DEVICE_ID_KEY, scrambleDeviceId(deviceId));
  });

  it.each(texts)("made by the store open with openssl enc -d: %s", (_n, text) => {
    const plain = opensslDecrypt(encryptEnvelope(text), passphrase);
    expect(plain.startsWith("ZQ1:")).toBe(true);
    expect(plain.slice(4)).toBe(text);
  });

  it.each(texts)("made by openssl enc open in the store: %s", (_n, text) => {
    const sealed = opensslEncrypt("ZQ1:" + text, passphrase);
    expect(decryptEnvelope(sealed)).toBe(text);
    store.local.setItem("zq_expenses", sealed);
    expect(readValue("zq_expenses")).toBe(text);
  });
});

describe("the database payload", () => {
  let host: FakeHost;
  beforeEach(() => {
    host = installFakeHost(DEVICE_ID);
  });
  afterEach(() => host.uninstall());

  it("written by the mirror opens with openssl enc -d, untagged", async () => {
    writeValue("zq_ticket_transactions", texts[1]![1]!);
    await flushMirror();
    const plain = opensslDecrypt(host.databaseFile!, databasePassphrase);
    expect(plain.startsWith("ZQ1:")).toBe(false);
    expect(JSON.parse(plain)).toEqual(takeSnapshot());
    expect(opensslDecrypt(encryptDatabasePayload("{}"), databasePassphrase)).toBe("{}");
  });

  it("sealed by openssl enc restores in the store", async () => {
    const envelope = encryptEnvelope('[{"description":"Tea"}]');
    host.databaseFile = opensslEncrypt(
      JSON.stringify({ zq_expenses: envelope }),
      databasePassphrase,
    );
    expect(await restoreFromMirror()).toBe(true);
    expect(readValue("zq_expenses")).toBe('[{"description":"Tea"}]');
  });
});
