// A ticket logo from a file on this computer, kept in the settings as a data address,
// so the counter prints it without a network. The picture's kind is read from its
// first bytes, not from its name.

export const LOGO_MAX_BYTES = 256 * 1024;

export type LogoReading = { ok: true; dataUrl: string } | { ok: false; message: string };

type LogoKind = "image/png" | "image/jpeg" | "image/svg+xml";

function startsWith(bytes: Uint8Array, head: number[]): boolean {
  return head.every((byte, i) => bytes[i] === byte);
}

/** The picture kind of the file's bytes; null when it is none of the three. */
export function logoKindOf(bytes: Uint8Array): LogoKind | null {
  if (startsWith(bytes, [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])) return "image/png";
  if (startsWith(bytes, [0xff, 0xd8, 0xff])) return "image/jpeg";
  const text = new TextDecoder("utf-8", { fatal: false })
    .decode(bytes.subarray(0, 1024))
    .replace(/^\uFEFF/, "")
    .trimStart();
  // An SVG file may open with an XML declaration, comments or a doctype before <svg.
  if (/^(<\?xml[^>]*>\s*)?(<!--[\s\S]*?-->\s*|<!DOCTYPE[^>]*>\s*)*<svg[\s>]/i.test(text)) {
    return "image/svg+xml";
  }
  return null;
}

function base64Of(bytes: Uint8Array): string {
  let binary = "";
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary);
}

function sizeText(bytes: number): string {
  return `${Math.ceil(bytes / 1024)} KB`;
}

/** Reads a chosen file as a logo, or says why it cannot be one. */
export async function readLogoFile(file: File): Promise<LogoReading> {
  if (file.size > LOGO_MAX_BYTES) {
    return {
      ok: false,
      message: `${file.name} is ${sizeText(file.size)}; a logo may be at most 256 KB. Choose a smaller picture.`,
    };
  }
  const bytes = new Uint8Array(await file.arrayBuffer());
  const kind = logoKindOf(bytes);
  if (kind === null) {
    return {
      ok: false,
      message: `${file.name} is not a PNG, JPEG or SVG picture. Choose a picture in one of those formats.`,
    };
  }
  return { ok: true, dataUrl: `data:${kind};base64,${base64Of(bytes)}` };
}

/** "PNG, 34 KB" for a logo kept as a data address; null for a web address or none. */
export function describeLogoData(logoUrl: string | null): string | null {
  const match = /^data:image\/(png|jpeg|svg\+xml);base64,(.*)$/.exec(logoUrl ?? "");
  if (!match) return null;
  const kind = match[1] === "svg+xml" ? "SVG" : match[1]!.toUpperCase();
  const bytes = Math.floor((match[2]!.length * 3) / 4);
  return `${kind}, ${sizeText(bytes)}`;
}
