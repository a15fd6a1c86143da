// A zip archive written an entry at a time, each entry's text deflated as it arrives,
// so a large entry is never held whole as text: only its compressed bytes stay.

const LOCAL_HEADER = 0x04034b50;
const CENTRAL_HEADER = 0x02014b50;
const END_OF_DIRECTORY = 0x06054b50;
const UTF8_NAMES = 0x0800;
const STORED = 0;
const DEFLATED = 8;

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function updateCrc(crc: number, bytes: Uint8Array): number {
  let c = crc ^ 0xffffffff;
  for (let i = 0; i < bytes.length; i++) c = CRC_TABLE[(c ^ bytes[i]!) & 0xff]! ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

interface Entry {
  name: Uint8Array;
  method: number;
  crc: number;
  size: number;
  compressed: Uint8Array[];
  compressedSize: number;
}

/** The archive's moment in MS-DOS form: time and date words. */
function dosMoment(now: Date): [number, number] {
  const time = (now.getHours() << 11) | (now.getMinutes() << 5) | (now.getSeconds() >> 1);
  const date = ((Math.max(now.getFullYear(), 1980) - 1980) << 9) | ((now.getMonth() + 1) << 5);
  return [time, date | now.getDate()];
}

/** Deflates the chunks as they come; without CompressionStream they are stored as they are. */
async function compress(
  chunks: AsyncIterable<Uint8Array>,
  out: Uint8Array[],
): Promise<{ method: number; crc: number; size: number }> {
  let crc = 0;
  let size = 0;
  if (typeof CompressionStream === "undefined") {
    for await (const chunk of chunks) {
      crc = updateCrc(crc, chunk);
      size += chunk.length;
      out.push(chunk);
    }
    return { method: STORED, crc, size };
  }
  const stream = new CompressionStream("deflate-raw");
  const writer = stream.writable.getWriter();
  const reader = stream.readable.getReader();
  const reading = (async () => {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) return;
      out.push(value);
    }
  })();
  try {
    for await (const chunk of chunks) {
      crc = updateCrc(crc, chunk);
      size += chunk.length;
      await writer.write(chunk as Uint8Array<ArrayBuffer>);
    }
    await writer.close();
  } catch (error) {
    await writer.abort(error).catch(() => undefined);
    await reading.catch(() => undefined);
    throw error;
  }
  await reading;
  return { method: DEFLATED, crc, size };
}

/** Texts gathered into pieces of about this many UTF-16 units before encoding. */
const PIECE_UNITS = 1 << 16;

async function* encodedPieces(texts: AsyncIterable<string> | Iterable<string>) {
  const encoder = new TextEncoder();
  let piece = "";
  for await (const text of texts) {
    piece += text;
    if (piece.length >= PIECE_UNITS) {
      yield encoder.encode(piece);
      piece = "";
    }
  }
  if (piece !== "") yield encoder.encode(piece);
}

export class ZipWriter {
  private readonly entries: Entry[] = [];
  private readonly moment: [number, number];

  constructor(now: Date = new Date()) {
    this.moment = dosMoment(now);
  }

  /** Adds an entry whose content is the UTF-8 of the texts, in order. */
  async addText(name: string, texts: AsyncIterable<string> | Iterable<string>): Promise<void> {
    const compressed: Uint8Array[] = [];
    const { method, crc, size } = await compress(encodedPieces(texts), compressed);
    this.entries.push({
      name: new TextEncoder().encode(name),
      method,
      crc,
      size,
      compressed,
      compressedSize: compressed.reduce((sum, part) => sum + part.length, 0),
    });
  }

  /** The header fields a local and a central header share, from "version needed" on. */
  private common(view: DataView, at: number, entry: Entry): void {
    view.setUint16(at, 20, true);
    view.setUint16(at + 2, UTF8_NAMES, true);
    view.setUint16(at + 4, entry.method, true);
    view.setUint16(at + 6, this.moment[0], true);
    view.setUint16(at + 8, this.moment[1], true);
    view.setUint32(at + 10, entry.crc, true);
    view.setUint32(at + 14, entry.compressedSize, true);
    view.setUint32(at + 18, entry.size, true);
    view.setUint16(at + 22, entry.name.length, true);
  }

  /**
   * The whole archive: the entries in the order added, except that `first` (a part
   * some readers look for at the start) leads; then their directory.
   */
  finish(first?: string): Uint8Array {
    const leading = first === undefined ? undefined : new TextEncoder().encode(first).join();
    const ordered = [
      ...this.entries.filter((e) => e.name.join() === leading),
      ...this.entries.filter((e) => e.name.join() !== leading),
    ];
    const parts: Uint8Array[] = [];
    const offsets: number[] = [];
    let offset = 0;
    const push = (bytes: Uint8Array) => {
      parts.push(bytes);
      offset += bytes.length;
    };
    for (const entry of ordered) {
      offsets.push(offset);
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, LOCAL_HEADER, true);
      this.common(local, 4, entry);
      push(new Uint8Array(local.buffer));
      push(entry.name);
      for (const part of entry.compressed) push(part);
    }
    const directoryStart = offset;
    ordered.forEach((entry, i) => {
      const central = new DataView(new ArrayBuffer(46));
      central.setUint32(0, CENTRAL_HEADER, true);
      central.setUint16(4, 20, true);
      this.common(central, 6, entry);
      central.setUint32(42, offsets[i]!, true);
      push(new Uint8Array(central.buffer));
      push(entry.name);
    });
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, END_OF_DIRECTORY, true);
    end.setUint16(8, ordered.length, true);
    end.setUint16(10, ordered.length, true);
    end.setUint32(12, offset - directoryStart, true);
    end.setUint32(16, directoryStart, true);
    push(new Uint8Array(end.buffer));

    const archive = new Uint8Array(offset);
    let at = 0;
    for (const part of parts) {
      archive.set(part, at);
      at += part.length;
    }
    this.entries.length = 0;
    return archive;
  }
}
