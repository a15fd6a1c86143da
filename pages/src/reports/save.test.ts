import { afterEach, describe, expect, it, vi } from "vitest";
import { platform } from "../platform";
import { bytesToBase64 } from "../store/base64";

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

function fakeHost(invoke: (command: string, args?: Record<string, string>) => Promise<unknown>) {
  const calls: [string, Record<string, string> | undefined][] = [];
  vi.stubGlobal("window", {
    __DUZOV_HOST__: {
      invoke: (command: string, args?: Record<string, string>) => {
        calls.push([command, args]);
        return invoke(command, args);
      },
    },
  });
  return calls;
}

/** Bytes 0..255 over and over, so every byte value and chunk edge is crossed. */
const pattern = (length: number) => Uint8Array.from({ length }, (_, i) => (i * 7 + 3) % 256);

describe("bytesToBase64", () => {
  it.each([0, 1, 2, 3, 8191, 8192, 8193, 20_001, 3 * 8192 + 5])(
    "encodes %d bytes as standard padded Base64",
    (length) => {
      const bytes = pattern(length);
      const text = bytesToBase64(bytes);
      expect(text).toBe(Buffer.from(bytes).toString("base64"));
      expect(text).toMatch(/^[A-Za-z0-9+/]*={0,2}$/);
      expect(new Uint8Array(Buffer.from(text, "base64"))).toEqual(bytes);
    },
  );
});

describe("platform().saveFile", () => {
  it("hands the whole document to the host's Save dialog with its name and file type", async () => {
    const calls = fakeHost(async () => true);
    const fallback = vi.fn();
    const bytes = pattern(20_001);
    await platform().saveFile(
      bytes,
      { name: "ticket-report-2026-03-11.pdf", filterName: "PDF Document", extension: "pdf" },
      fallback,
    );
    expect(calls).toHaveLength(1);
    const [command, args] = calls[0]!;
    expect(command).toBe("save_report_file");
    expect(Object.keys(args!).sort()).toEqual([
      "dataB64",
      "defaultName",
      "filterExt",
      "filterName",
    ]);
    expect(args).toMatchObject({
      defaultName: "ticket-report-2026-03-11.pdf",
      filterName: "PDF Document",
      filterExt: "pdf",
    });
    expect(new Uint8Array(Buffer.from(args!.dataB64!, "base64"))).toEqual(bytes);
    expect(fallback).not.toHaveBeenCalled();
  });

  it("ends quietly when the user cancels the dialog", async () => {
    fakeHost(async () => false);
    const fallback = vi.fn();
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    await platform().saveFile(
      pattern(10),
      { name: "a.xlsx", filterName: "Excel Spreadsheet", extension: "xlsx" },
      fallback,
    );
    expect(fallback).not.toHaveBeenCalled();
    expect(errors).not.toHaveBeenCalled();
  });

  it("logs the host's error and downloads instead when the host fails", async () => {
    fakeHost(async () => {
      // eslint-disable-next-line @typescript-eslint/only-throw-error -- the host rejects with its error text, a string
      throw "Access is denied. (C:\\Reports\\a.xlsx)";
    });
    const fallback = vi.fn();
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    await platform().saveFile(
      pattern(10),
      { name: "a.xlsx", filterName: "Excel Spreadsheet", extension: "xlsx" },
      fallback,
    );
    expect(errors).toHaveBeenCalledWith(
      "save_report_file failed, falling back to browser download:",
      "Access is denied. (C:\\Reports\\a.xlsx)",
    );
    expect(fallback).toHaveBeenCalledOnce();
    expect(errors.mock.invocationCallOrder[0]!).toBeLessThan(fallback.mock.invocationCallOrder[0]!);
  });

  it("downloads at once outside the host", async () => {
    vi.stubGlobal("window", {});
    const fallback = vi.fn();
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    await platform().saveFile(
      pattern(10),
      { name: "a.pdf", filterName: "PDF Document", extension: "pdf" },
      fallback,
    );
    expect(fallback).toHaveBeenCalledOnce();
    expect(errors).not.toHaveBeenCalled();
  });
});
