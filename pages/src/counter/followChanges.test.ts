import { describe, expect, it, vi } from "vitest";
import { followChanges, type Changes } from "./followChanges";

const settle = () => new Promise((done) => setTimeout(done, 0));

/** A store whose reads end when the test says, and whose changes the test announces. */
function harness(concerns?: (kind: string) => boolean) {
  const pending: (() => void)[] = [];
  let listener: (kind: string | undefined) => void = () => {};
  let version = 0;
  const shown: number[] = [];
  const asked: string[] = [];
  const follower = followChanges(
    (changes: Changes) => {
      asked.push(changes === "everything" ? "everything" : [...changes].sort().join("+"));
      const read = version;
      return new Promise<number>((done) => pending.push(() => done(read)));
    },
    (value) => shown.push(value),
    {
      concerns,
      subscribe: (l) => {
        listener = l;
        return () => {
          listener = () => {};
        };
      },
    },
  );
  return {
    follower,
    shown,
    asked,
    change(kind?: string) {
      version += 1;
      listener(kind);
    },
    async finishRead() {
      await settle();
      pending.shift()?.();
      await settle();
    },
  };
}

describe("following the store's changes", () => {
  it("reads everything when it starts, then the kinds that changed", async () => {
    const h = harness();
    await h.finishRead();
    h.change("transaction");
    await h.finishRead();
    expect(h.shown).toEqual([0, 1]);
    expect(h.asked).toEqual(["everything", "transaction"]);
  });

  it("reads once more after changes that came during a read, told all their kinds, and shows that read last", async () => {
    const h = harness();
    h.change("transaction");
    h.change("commission");
    h.change("transaction");
    await h.finishRead();
    await h.finishRead();
    expect(h.asked).toEqual(["everything", "commission+transaction"]);
    expect(h.shown).toEqual([0, 3]);
  });

  it("reads everything after a change of several kinds at once, and on refresh", async () => {
    const h = harness();
    h.change("transaction");
    h.change(undefined);
    await h.finishRead();
    await h.finishRead();
    h.follower.refresh();
    await h.finishRead();
    expect(h.asked).toEqual(["everything", "everything", "everything"]);
  });

  it("passes over the kinds the panel does not show", async () => {
    const h = harness((kind) => kind === "commission");
    await h.finishRead();
    h.change("transaction");
    h.change("serial");
    await h.finishRead();
    expect(h.asked).toEqual(["everything"]);
    h.change("commission");
    await h.finishRead();
    expect(h.asked).toEqual(["everything", "commission"]);
  });

  it("shows nothing once stopped, not even the read under way", async () => {
    const h = harness();
    h.follower.stop();
    h.change("transaction");
    await h.finishRead();
    expect(h.shown).toEqual([]);
    expect(h.asked).toEqual(["everything"]);
  });

  it("after a failed read, reads everything with the next change and says why in the log", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const asked: string[] = [];
    let listener: (kind: string | undefined) => void = () => {};
    followChanges(
      async (changes: Changes) => {
        asked.push(changes === "everything" ? "everything" : [...changes].join("+"));
        if (asked.length === 2) throw new Error("database is locked");
        return asked.length;
      },
      () => {},
      { subscribe: (l) => ((listener = l), () => {}) },
    );
    await settle();
    listener("transaction");
    await settle();
    listener("transaction");
    await settle();
    expect(asked).toEqual(["everything", "transaction", "everything"]);
    expect(warn).toHaveBeenCalledWith("[counter] could not read the records", expect.any(Error));
    warn.mockRestore();
  });

  it("reads a change only once the code that announced it has gone on, once for a turn's changes", async () => {
    const h = harness();
    await h.finishRead();
    h.change("transaction");
    h.change("serial");
    expect(h.asked).toEqual(["everything"]);
    await h.finishRead();
    expect(h.asked).toEqual(["everything", "serial+transaction"]);
    expect(h.shown).toEqual([0, 2]);
  });
});
