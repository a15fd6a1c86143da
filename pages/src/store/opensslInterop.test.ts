// @vitest-environment happy-dom
// The stored formats against Debian's openssl command, the reference implementation.
import { execFileSync } from "node:child_process";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { adoptDeviceId, devicePassphrase } from "./passphrase";
import { readRecordText } from "./recordIo";
import { databasePassphrase, fallbackPassphrase } from "./secrets";
import { importSeedData } from "./seedImport";
import { installFakeHost, type FakeHost } from "../testing/fakeHost";
import { freshStore, type FreshStore } from "../testing/freshStore";
import { getExpenses } from "./entries";
import { encryptEnvelope } from "./values";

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
  ["a ticket", '{"ticket_number":"20250314-ZUVO-001","total_amount":250,"notes":null}'],
  ["non-ASCII text", '{"header_title":"टिकट घर ₹","footer_text":"Danke 🎟️"}'],
  ["a counter", "1000"],
];

let store: FreshStore;
beforeEach(() => {
  store = freshStore();
});

describe.each([
  ["the fallback passphrase", "", fallbackPassphrase],
  ["the device passphrase", DEVICE_ID, devicePassphrase(DEVICE_ID)],
])("row bodies under %s", (_name, deviceId, passphrase) => {
  beforeEach(() => {
    adoptDeviceId(deviceId);
  });

  it.each(texts)("the older envelopes open with openssl enc -d: %s", (_n, text) => {
    expect(opensslDecrypt(encryptEnvelope(text), passphrase)).toBe("ZQ1:" + text);
  });

  it.each(texts)("sealed by openssl enc open in the store: %s", async (_n, text) => {
    const body = opensslEncrypt("ZQ1:" + text, passphrase);
    await store.rows.write([
      { op: "put", kind: "settings", id: "local", day: "", created: "", body },
    ]);
    expect(await readRecordText("settings", "local")).toBe(text);
  });
});

describe("the database file of an older version", () => {
  let host: FakeHost;
  beforeEach(() => {
    host = installFakeHost(DEVICE_ID);
  });
  afterEach(() => host.uninstall());

  it("sealed by openssl enc, untagged, is imported", async () => {
    const envelope = opensslEncrypt('ZQ1:[{"id":"e1","description":"Tea"}]', fallbackPassphrase);
    host.databaseFile = opensslEncrypt(
      JSON.stringify({ zq_expenses: envelope }),
      databasePassphrase,
    );
    await importSeedData();
    expect(await getExpenses()).toEqual([{ id: "e1", description: "Tea" }]);
  });
});
