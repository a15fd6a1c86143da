import { describe, expect, it } from "vitest";
import { bytesToBase64 } from "./base64";
import { openWithPassphrase, openWithPassphraseNatively, sealWithPassphrase } from "./envelope";
import vectors from "../testing/openssl-vectors.json";

// Both ways of opening must give the same answers, null included.
const openers: [string, (sealed: string, passphrase: string) => Promise<string | null>][] = [
  ["in script", (sealed, passphrase) => Promise.resolve(openWithPassphrase(sealed, passphrase))],
  [
    "with Web Crypto",
    (sealed, passphrase) => openWithPassphraseNatively(sealed, passphrase, crypto.subtle),
  ],
];

describe.each(openers)("the OpenSSL salted format, opened %s", (_way, open) => {
  it.each(vectors)("opens what openssl enc sealed under $passphrase", async (vector) => {
    expect(await open(vector.sealed, vector.passphrase)).toBe(vector.plain);
  });

  it.each([
    ["empty text", ""],
    ["one block exactly", "0123456789abcdef"],
    ["unicode", "₹ 250.00 — टिकट 🎟️ \u0000 end"],
    ["a leading byte-order mark", "\ufeffZQ1:x"],
    [
      "a list of several megabytes",
      JSON.stringify(Array.from({ length: 200_000 }, (_, i) => ({ i }))),
    ],
  ])("round-trips %s", async (_name, text) => {
    const sealed = sealWithPassphrase(text, "ZQ-DUZOV0123456789abcdef01234567");
    expect(sealed.startsWith("U2FsdGVkX1")).toBe(true);
    expect(sealed).not.toMatch(/\s/);
    expect(await open(sealed, "ZQ-DUZOV0123456789abcdef01234567")).toBe(text);
  });

  it("seals the same text differently every time (fresh salt)", async () => {
    const first = sealWithPassphrase("same", "p");
    const second = sealWithPassphrase("same", "p");
    expect(first).not.toBe(second);
    expect([await open(first, "p"), await open(second, "p")]).toEqual(["same", "same"]);
  });

  const sealed = sealWithPassphrase("ZQ1:secret", "right");
  const raw = Uint8Array.from(atob(sealed), (c) => c.charCodeAt(0));
  it.each([
    ["a wrong passphrase", sealed, "wrong"],
    ["text that is not Base64", "not base64 at all!", "right"],
    ["Base64 without the Salted__ magic", btoa("Unsalted" + "12345678" + "x".repeat(16)), "right"],
    ["a cut-off ciphertext", bytesToBase64(raw.subarray(0, raw.length - 5)), "right"],
    ["only the header", bytesToBase64(raw.subarray(0, 16)), "right"],
    ["the empty text", "", "right"],
    [
      "a damaged last block (bad padding)",
      bytesToBase64(raw.map((b, i) => (i === raw.length - 1 ? b ^ 0xff : b))),
      "right",
    ],
    // openssl enc over the bytes "ZQ1:" ff fe c3, which are not UTF-8.
    ["plain bytes that are not UTF-8", "U2FsdGVkX1/7xfzAUDa3wiQIo9MDo4r+cR2T9Ih2Em8=", "right"],
  ])("gives null for %s", async (_name, text, passphrase) => {
    expect(await open(text, passphrase)).toBeNull();
  });
});
