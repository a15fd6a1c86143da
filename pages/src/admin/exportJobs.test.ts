import { describe, expect, it, vi } from "vitest";
import type { BuildProgress } from "../reports";
import { ExportJobs, type ExportRunner } from "./exportJobs";
import type { ExportRequest } from "./reportOrders";

const request = () => ({ order: {}, source: null }) as unknown as ExportRequest;

/** A runner whose builds end when the test says so. */
function heldRunner() {
  const builds: {
    signal: AbortSignal;
    progress: (p: BuildProgress) => void;
    finish: () => void;
    fail: (e: Error) => void;
  }[] = [];
  const run: ExportRunner = (_request, { signal, onProgress }) =>
    new Promise<void>((finish, fail) => {
      builds.push({ signal, progress: onProgress, finish, fail });
      signal.addEventListener("abort", () => fail(new DOMException("Cancelled", "AbortError")));
    });
  return { run, builds };
}

describe("the exports in progress", () => {
  it("runs one export per group, shows its progress and clears when it ends", async () => {
    const { run, builds } = heldRunner();
    const jobs = new ExportJobs(run);
    const seen = vi.fn();
    jobs.subscribe(seen);
    const ended = jobs.start("sales", "pdf", request);
    void jobs.start("sales", "xlsx", request);
    void jobs.start("ledger", "xlsx", request);
    expect(builds).toHaveLength(2);
    expect(jobs.running).toEqual({
      sales: { format: "pdf", progress: null },
      ledger: { format: "xlsx", progress: null },
    });
    builds[0]!.progress({ tickets: 500, total: 100_000 });
    expect(jobs.running.sales).toEqual({
      format: "pdf",
      progress: { tickets: 500, total: 100_000 },
    });
    builds[0]!.finish();
    await ended;
    expect(jobs.running).toEqual({ ledger: { format: "xlsx", progress: null } });
    expect(seen.mock.calls.length).toBeGreaterThanOrEqual(4);
  });

  it("cancels: the build is told, the group is free again, late progress is not shown", async () => {
    const { run, builds } = heldRunner();
    const jobs = new ExportJobs(run);
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    const ended = jobs.start("sales", "pdf", request);
    jobs.cancel("sales");
    expect(builds[0]!.signal.aborted).toBe(true);
    expect(jobs.running).toEqual({});
    builds[0]!.progress({ tickets: 1, total: 2 });
    expect(jobs.running).toEqual({});
    await ended;
    void jobs.start("sales", "xlsx", request);
    expect(builds).toHaveLength(2);
    expect(errors).not.toHaveBeenCalled();
    errors.mockRestore();
  });

  it("frees the group after a failed export", async () => {
    const { run, builds } = heldRunner();
    const jobs = new ExportJobs(run);
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    const ended = jobs.start("expenses", "pdf", request);
    builds[0]!.fail(new Error("the Save dialog failed"));
    await ended;
    expect(jobs.running).toEqual({});
    expect(errors).toHaveBeenCalledOnce();
    errors.mockRestore();
  });
});
