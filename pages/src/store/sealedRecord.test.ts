// Sealed records against Python's cryptography (Debian's python3-cryptography), an
// implementation independent of both the page's and the host's.
import { execFileSync } from "node:child_process";
import { describe, expect, it } from "vitest";
import vectors from "../testing/sealed-record-vectors.json";
import { bytesToBase64, base64ToBytes } from "./base64";
import { importDataKey, openSealedRecord, sealRecord } from "./sealedRecord";

const PYTHON_OPEN = `
import base64, json, sys
from cryptography.hazmat.primitives.ciphers.aead import AESGCM
job = json.load(sys.stdin)
raw = base64.b64decode(job["sealed"][4:])
aad = job["kind"].encode() + b"\\0" + job["id"].encode()
print(AESGCM(base64.b64decode(job["key"])).decrypt(raw[:12], raw[12:], aad).decode(), end="")
`;

function pythonOpens(job: { key: string; kind: string; id: string; sealed: string }): string {
  return execFileSync("python3", ["-c", PYTHON_OPEN], { input: JSON.stringify(job) }).toString(
    "utf8",
  );
}

/** The sealed text with one byte of its packed bytes changed, or cut to `length` bytes. */
function altered(sealed: string, change: (bytes: Uint8Array) => Uint8Array): string {
  return "ZK1:" + bytesToBase64(change(base64ToBytes(sealed.slice(4))!.slice()));
}

describe("records sealed under the data key", () => {
  it.each(vectors)("open as Python sealed them: $kind $id", async (vector) => {
    const key = await importDataKey(vector.key);
    expect(await openSealedRecord(key, vector.kind, vector.id, vector.sealed)).toBe(
      vector.plaintext,
    );
  });

  it.each(vectors)("sealed here, open in Python: $kind $id", async (vector) => {
    const key = await importDataKey(vector.key);
    const sealed = await sealRecord(key, vector.kind, vector.id, vector.plaintext);
    expect(sealed).not.toBe(vector.sealed); // a fresh nonce each time
    expect(pythonOpens({ ...vector, sealed })).toBe(vector.plaintext);
  });

  const [first] = vectors;
  const flipLast = (bytes: Uint8Array) => {
    bytes[bytes.length - 1]! ^= 1;
    return bytes;
  };
  it.each([
    ["a changed tag", { sealed: altered(first!.sealed, flipLast) }],
    ["a changed nonce", { sealed: altered(first!.sealed, (b) => ((b[0]! ^= 1), b)) }],
    ["a cut text", { sealed: altered(first!.sealed, (b) => b.subarray(0, 20)) }],
    ["too short for a nonce and tag", { sealed: altered(first!.sealed, (b) => b.subarray(0, 27)) }],
    ["another row's id", { id: "20250314-ZUVO-002" }],
    ["another kind", { kind: "commission" }],
    ["another key", { key: "AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQE=" }],
    ["no prefix", { sealed: first!.sealed.slice(4) }],
    ["Base64 that is not", { sealed: "ZK1:not base64!" }],
  ])("do not open with %s", async (_name, change) => {
    const vector = { ...first!, ...change };
    const key = await importDataKey(vector.key);
    expect(await openSealedRecord(key, vector.kind, vector.id, vector.sealed)).toBeNull();
  });

  it("refuse a key that is not 32 bytes", async () => {
    await expect(importDataKey(bytesToBase64(new Uint8Array(16)))).rejects.toThrow(/32 bytes/);
  });
});
