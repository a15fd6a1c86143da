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

  it("agrees with btoa on every byte value", () => {
    const all = Uint8Array.from({ length: 256 * 3 + 1 }, (_, i) => (i * 7) & 255);
    expect(bytesToBase64(all)).toBe(btoa(String.fromCharCode(...all)));
  });

  it.each([
    ["a line break", "Zm9v\nYg=="],
    ["a missing pad", "Zm8"],
    ["a character outside the alphabet", "Zm9-"],
    ["padding in the middle", "Zg==Zm9v"],
  ])("rejects %s", (_name, text) => {
    expect(base64ToBytes(text)).toBeNull();
  });
});
