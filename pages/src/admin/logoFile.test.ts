import { describe, expect, it } from "vitest";
import { LOGO_MAX_BYTES, describeLogoData, logoKindOf, readLogoFile } from "./logoFile";

const PNG_HEAD = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const bytes = (...parts: (number[] | string)[]) =>
  new Uint8Array(
    parts.flatMap((part) =>
      typeof part === "string" ? [...new TextEncoder().encode(part)] : part,
    ),
  );

describe("the kind of a logo file", () => {
  it.each([
    ["a PNG", bytes(PNG_HEAD, [0, 0, 0, 13]), "image/png"],
    ["a JPEG", bytes([0xff, 0xd8, 0xff, 0xe0]), "image/jpeg"],
    ["an SVG", bytes('<svg xmlns="http://www.w3.org/2000/svg"/>'), "image/svg+xml"],
    [
      "an SVG with a declaration, a comment and a byte-order mark",
      bytes('\uFEFF<?xml version="1.0"?>\n<!-- logo -->\n<svg>'),
      "image/svg+xml",
    ],
    ["a text", bytes("hello"), null],
    ["an HTML page", bytes("<html><script>alert(1)</script>"), null],
    ["a GIF", bytes("GIF89a"), null],
    ["an empty file", bytes(), null],
  ])("%s is %s", (_, content, kind) => {
    expect(logoKindOf(content)).toBe(kind);
  });
});

describe("reading a logo file", () => {
  it("gives a data address of the bytes under the kind they show, whatever the name says", async () => {
    const content = bytes(PNG_HEAD, [1, 2, 3, 250]);
    const reading = await readLogoFile(new File([content], "logo.jpg", { type: "image/jpeg" }));
    expect(reading.ok).toBe(true);
    const url = reading.ok ? reading.dataUrl : "";
    expect(url.startsWith("data:image/png;base64,")).toBe(true);
    expect([...Buffer.from(url.split(",")[1]!, "base64")]).toEqual([...content]);
    expect(describeLogoData(url)).toBe("PNG, 1 KB");
  });

  it("takes a picture of exactly the largest size", async () => {
    const content = new Uint8Array(LOGO_MAX_BYTES);
    content.set(PNG_HEAD);
    expect((await readLogoFile(new File([content], "big.png"))).ok).toBe(true);
  });

  it.each([
    [
      "one byte too large",
      new File([new Uint8Array(LOGO_MAX_BYTES + 1)], "banner.png"),
      "banner.png is 257 KB; a logo may be at most 256 KB. Choose a smaller picture.",
    ],
    [
      "not a picture",
      new File(["name,price"], "prices.png", { type: "image/png" }),
      "prices.png is not a PNG, JPEG or SVG picture. Choose a picture in one of those formats.",
    ],
  ])("refuses a file %s and says why", async (_, file, message) => {
    expect(await readLogoFile(file)).toEqual({ ok: false, message });
  });
});

describe("describing the logo in force", () => {
  it.each([
    [null, null],
    ["https://venue.example/logo.png", null],
    ["data:image/svg+xml;base64,PHN2Zy8+", "SVG, 1 KB"],
    ["data:text/html;base64,PGgxPg==", null],
  ])("%j is %j", (logo, text) => {
    expect(describeLogoData(logo)).toBe(text);
  });
});
