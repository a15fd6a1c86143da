// An in-memory Web Storage area with an optional quota, counted as the web views
// count it: two bytes per UTF-16 code unit of every key and value.

function quotaExceeded(): Error {
  const error = new Error("The quota has been exceeded.");
  error.name = "QuotaExceededError";
  return Object.assign(error, { code: 22 });
}

export class MemoryStorage implements Storage {
  private readonly entries = new Map<string, string>();
  private usedBytes = 0;

  /** quotaBytes: the capacity in bytes; no limit when left out. */
  constructor(private readonly quotaBytes = Number.POSITIVE_INFINITY) {}

  get length(): number {
    return this.entries.size;
  }

  /** Bytes in use: (key length + value length) × 2 over all entries. */
  get bytesUsed(): number {
    return this.usedBytes;
  }

  key(index: number): string | null {
    if (index < 0 || index >= this.entries.size) return null;
    let i = 0;
    for (const key of this.entries.keys()) if (i++ === index) return key;
    return null;
  }

  getItem(key: string): string | null {
    return this.entries.get(String(key)) ?? null;
  }

  setItem(key: string, value: string): void {
    const k = String(key);
    const v = String(value);
    const previous = this.entries.get(k);
    const before = previous === undefined ? 0 : (k.length + previous.length) * 2;
    const after = (k.length + v.length) * 2;
    if (this.usedBytes - before + after > this.quotaBytes) throw quotaExceeded();
    this.entries.set(k, v);
    this.usedBytes += after - before;
  }

  removeItem(key: string): void {
    const k = String(key);
    const previous = this.entries.get(k);
    if (previous === undefined) return;
    this.entries.delete(k);
    this.usedBytes -= (k.length + previous.length) * 2;
  }

  clear(): void {
    this.entries.clear();
    this.usedBytes = 0;
  }

  [name: string]: unknown;
}
