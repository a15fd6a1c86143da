import { afterEach, describe, expect, it, vi } from "vitest";
import { fallbackPassphrase } from "../store/passphrase";
import { hostSalesDocuments } from "./hostSalesDocument";

const plan = { title: "Ticket Sales Report", blocks: [{ heading: "Summary" }] };
const file = { name: "ticket-report-2026-12-16.pdf", filterName: "PDF Document", extension: "pdf" };
const days = { fromDay: "2026-12-01", toDay: "2026-12-31" };

/**
 * A host writing a sales report: it reads `reads` tickets a progress call, and answers the save
 * once its progress has been asked `polls` times, or, told to cancel, with {saved: false}.
 */
function hostWriting(polls: number, reads = 500) {
  let asked = 0;
  let finish: (answer: unknown) => void = () => undefined;
  const invoke = vi.fn((command: string, _args?: Record<string, string>) => {
    if (command === "save_sales_document") return new Promise((resolve) => (finish = resolve));
    if (command === "sales_document_progress") {
      asked += 1;
      if (asked >= polls)
        setTimeout(() => finish({ saved: true, tickets: 1200, pages: 40, unreadable: 2 }));
      return Promise.resolve({ tickets: asked * reads });
    }
    if (command === "cancel_sales_document") {
      setTimeout(() => finish({ saved: false }));
      return Promise.resolve(true);
    }
    return Promise.reject(new Error(`unexpected ${command}`));
  });
  vi.stubGlobal("window", { __DUZOV_HOST__: { invoke } });
  return invoke;
}

afterEach(() => vi.unstubAllGlobals());

describe("the sales report the host writes", () => {
  it("sends the plan, days and the older rows' passphrases under one name, telling progress", async () => {
    const invoke = hostWriting(3);
    const told: number[] = [];
    const written = await hostSalesDocuments.save(plan, days, file, {
      onTickets: (n) => told.push(n),
    });
    expect(written).toEqual({ saved: true, tickets: 1200, unreadable: 2 });
    expect(told).toEqual([500, 1000, 1500]);
    const [save, ...rest] = invoke.mock.calls;
    expect(save![0]).toBe("save_sales_document");
    const sent = save![1]!;
    expect(JSON.parse(sent.plan!)).toEqual(plan);
    expect(sent).toMatchObject({ defaultName: file.name, ...days });
    expect(JSON.parse(sent.passphrases!)).toContain(fallbackPassphrase);
    for (const [command, args] of rest) {
      expect(command).toBe("sales_document_progress");
      expect(args).toEqual({ job: sent.job });
    }
  });

  it("tells the host to stop on Cancel and rejects with the cancel", async () => {
    const invoke = hostWriting(1000);
    const stop = new AbortController();
    const saving = hostSalesDocuments.save(plan, days, file, {
      onTickets: (n) => {
        if (n >= 1000) stop.abort();
      },
      signal: stop.signal,
    });
    await expect(saving).rejects.toMatchObject({ name: "AbortError" });
    const job = invoke.mock.calls[0]![1]!.job;
    expect(invoke.mock.calls).toContainEqual(["cancel_sales_document", { job }]);
  });

  it("starts nothing when cancelled before it began", async () => {
    const invoke = hostWriting(1);
    const stop = new AbortController();
    stop.abort();
    await expect(
      hostSalesDocuments.save(plan, days, file, { signal: stop.signal }),
    ).rejects.toMatchObject({
      name: "AbortError",
    });
    expect(invoke).not.toHaveBeenCalled();
  });

  it("answers as soon as the host has saved, not after the pause between two progress asks", async () => {
    vi.useFakeTimers();
    try {
      const invoke = vi.fn((command: string) =>
        command === "save_sales_document"
          ? new Promise((resolve) =>
              setTimeout(() => resolve({ saved: true, tickets: 80, pages: 3, unreadable: 0 }), 30),
            )
          : Promise.resolve({ tickets: 40 }),
      );
      vi.stubGlobal("window", { __DUZOV_HOST__: { invoke } });
      let written: unknown = null;
      void hostSalesDocuments
        .save(plan, days, file, { onTickets: () => undefined })
        .then((answer) => (written = answer));
      await vi.advanceTimersByTimeAsync(40);
      expect(written).toEqual({ saved: true, tickets: 80, unreadable: 0 });
    } finally {
      vi.useRealTimers();
    }
  });
});
