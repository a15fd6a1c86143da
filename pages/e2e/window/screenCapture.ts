// Turns the frame buffer that Xvfb keeps in a file (-fbdir, XWD format, 24/32 bits per
// pixel) into a PNG, so tests can look at the whole screen: window frame, dialogs and all.

import { readFileSync } from "node:fs";
import { crc32, deflateSync } from "node:zlib";

function chunk(type: string, data: Buffer): Buffer {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

/** The PNG image of an XWD screen dump such as Xvfb's Xvfb_screen0. */
export function xwdToPng(xwd: Buffer): Buffer {
  const field = (index: number) => xwd.readUInt32BE(index * 4);
  const headerSize = field(0);
  const width = field(4);
  const height = field(5);
  const littleEndian = field(7) === 0;
  const bitsPerPixel = field(11);
  const bytesPerLine = field(12);
  const colours = field(19);
  if (bitsPerPixel !== 32 && bitsPerPixel !== 24) {
    throw new Error(`screen dump has ${bitsPerPixel} bits per pixel; only 24 and 32 are read`);
  }
  const pixels = headerSize + colours * 12;
  const bytesPerPixel = bitsPerPixel / 8;
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y += 1) {
    const row = y * (width * 3 + 1);
    for (let x = 0; x < width; x += 1) {
      const at = pixels + y * bytesPerLine + x * bytesPerPixel;
      const value = littleEndian
        ? xwd.readUIntLE(at, bytesPerPixel)
        : xwd.readUIntBE(at, bytesPerPixel);
      raw[row + 1 + x * 3] = (value >> 16) & 0xff;
      raw[row + 2 + x * 3] = (value >> 8) & 0xff;
      raw[row + 3 + x * 3] = value & 0xff;
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bit depth
  header[9] = 2; // truecolour
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(raw)),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

export function captureScreen(frameBufferFile: string): Buffer {
  return xwdToPng(readFileSync(frameBufferFile));
}
