import { describe, expect, it } from "vitest";
import { base64ToBytes, bytesToBase64 } from "./base64";

const bytesOf = (text: string) => Uint8Array.from(text, (c) => c.charCodeAt(0));

describe("Base64", () => {
  it.each([
    ["", ""],
    ["f", "Zg=="],
    ["fo", "Zm8="],
    ["foo", "Zm9v"],
    ["foob", "Zm9vYg=="],
    ["\x00\xff\xfe\x80\x9f", "AP/+gJ8="],
  ])("encodes %j as %s and back", (binary, encoded) => {
    expect(bytesToBase64(bytesOf(binary))).toBe(encoded);
    expect(base64ToBytes(encoded)).toEqual(bytesOf(binary));
  });

  it("agrees with btoa and atob on every byte value and every length's padding", () => {
    const all = Uint8Array.from({ length: 256 * 3 + 1 }, (_, i) => (i * 7) & 255);
    for (const length of [all.length, all.length - 1, all.length - 2]) {
      const bytes = all.subarray(0, length);
      const encoded = btoa(String.fromCharCode(...bytes));
      expect(bytesToBase64(bytes)).toBe(encoded);
      expect(base64ToBytes(encoded)).toEqual(bytes);
    }
  });

  it.each([
    ["a line break", "Zm9v\nYg=="],
    ["a missing pad", "Zm8"],
    ["a character outside the alphabet", "Zm9-"],
    ["padding in the middle", "Zg==Zm9v"],
    ["three pads", "Z==="],
    ["only padding", "===="],
    ["a pad before the last character", "Zm=v"],
    ["a character beyond ASCII", "Zm9\u00e9"],
    ["a character whose low byte is in the alphabet", "Zm9\u0141"],
  ])("rejects %s", (_name, text) => {
    expect(base64ToBytes(text)).toBeNull();
  });
});
