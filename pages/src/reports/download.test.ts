// @vitest-environment happy-dom
import { afterEach, expect, it, vi } from "vitest";
import { downloadBytes } from "./save";

afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
});

it("downloads the bytes under the file name through a temporary link", async () => {
  vi.useFakeTimers();
  const blobs: Blob[] = [];
  vi.spyOn(URL, "createObjectURL").mockImplementation((blob) => {
    blobs.push(blob as Blob);
    return "blob:report-1";
  });
  const revoke = vi.spyOn(URL, "revokeObjectURL").mockImplementation(() => {});
  const clicked: { download: string; href: string; attached: boolean }[] = [];
  vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (
    this: HTMLAnchorElement,
  ) {
    clicked.push({
      download: this.download,
      href: this.href,
      attached: document.body.contains(this),
    });
  });

  downloadBytes(
    new Uint8Array([80, 75, 3, 4]),
    "expenses-report-2026-03-11.xlsx",
    "application/x-test",
  );

  expect(clicked).toEqual([
    { download: "expenses-report-2026-03-11.xlsx", href: "blob:report-1", attached: true },
  ]);
  expect(document.querySelectorAll("a")).toHaveLength(0);
  expect(blobs[0]!.type).toBe("application/x-test");
  expect(new Uint8Array(await blobs[0]!.arrayBuffer())).toEqual(new Uint8Array([80, 75, 3, 4]));
  vi.runAllTimers();
  expect(revoke).toHaveBeenCalledWith("blob:report-1");
});
