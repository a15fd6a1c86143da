// What every row storage must do, registered once and run against each of them: the
// browser's IndexedDB and the desktop host's SQLite database behind its bridge.

import { beforeEach, describe, expect, it } from "vitest";
import {
  RowConflict,
  type DayRange,
  type RecordKind,
  type RecordRows,
  type RowWrite,
} from "../store/rows";
import { hostileTexts } from "./hostileInputs";
import vectors from "./openssl-vectors.json";

const KIND = "transaction";

type PutRow = Extract<RowWrite, { op: "put" }>;

function put(id: string, day = "", body = `body of ${id}`, expect?: string | null): PutRow {
  const row = { op: "put" as const, kind: KIND as RecordKind, id, day, created: "", body };
  return expect === undefined ? row : { ...row, expect };
}

/** Every id of the kind and range, newest first, walking pages of `limit` rows. */
async function walk(rows: RecordRows, range: DayRange, limit: number): Promise<string[]> {
  const ids: string[] = [];
  let cursor = "";
  for (let pages = 0; pages < 1000; pages++) {
    const page = await rows.query({ kind: KIND, ...range, cursor, limit });
    ids.push(...page.rows.map((row) => row.id));
    if (page.next === null) return ids;
    cursor = page.next;
  }
  throw new Error(`paging ${JSON.stringify(range)} did not end after 1000 pages`);
}

export function describeRowContract(name: string, open: () => Promise<RecordRows>): void {
  describe(`${name}: the row contract`, () => {
    let rows: RecordRows;
    beforeEach(async () => {
      rows = await open();
    });

    it("is ready", async () => {
      const status = await rows.status();
      expect(status).toMatchObject({ state: "ready", reason: null });
      expect(status.file).not.toBe("");
    });

    it("puts, reads, deletes and clears rows of one kind only", async () => {
      await rows.write([
        put("a", "2025-03-01", "A"),
        put("empty", "", ""),
        {
          op: "put",
          kind: "expense",
          id: "a",
          day: "",
          created: "2025-03-01T10:00:00Z",
          body: "E",
        },
      ]);
      expect(await rows.read(KIND, "a")).toBe("A");
      expect(await rows.read(KIND, "empty")).toBe("");
      expect(await rows.read(KIND, "absent")).toBeNull();
      expect(await rows.read("expense", "a")).toBe("E");
      const expense = await rows.query({ kind: "expense", limit: 10 });
      expect(expense.rows).toEqual([
        { id: "a", day: "", created: "2025-03-01T10:00:00Z", body: "E" },
      ]);

      await rows.write([
        { op: "delete", kind: KIND, id: "a" },
        { op: "delete", kind: KIND, id: "never stored" },
      ]);
      expect(await rows.read(KIND, "a")).toBeNull();
      expect(await rows.read(KIND, "empty")).toBe("");

      await rows.write([put("b"), { op: "clear", kind: KIND }, put("after clear")]);
      expect(await walk(rows, {}, 10)).toEqual(["after clear"]);
      expect(await rows.read("expense", "a")).toBe("E");
    });

    describe("a batch is all or nothing", () => {
      it.each<[string, RowWrite[], RegExp | typeof RowConflict]>([
        [
          "a failing expect after puts",
          [put("x1"), put("kept", "", "changed"), put("x2", "", "2", "not stored")],
          RowConflict,
        ],
        [
          "a delete and a clear before a failing expect",
          [
            { op: "delete", kind: KIND, id: "kept" },
            { op: "clear", kind: KIND },
            put("kept", "", "x", "old"),
          ],
          RowConflict,
        ],
        ["an operation with a bad day", [put("x1"), put("x2", "yesterday")], /1.*day|day.*1/],
        [
          "an operation of no known kind",
          [put("x1"), { op: "upsert", kind: KIND, id: "x2" } as unknown as RowWrite],
          /op/,
        ],
      ])("%s leaves nothing of the batch", async (_name, batch, failure) => {
        await rows.write([put("kept", "2025-03-01", "old")]);
        const refused = expect(rows.write(batch)).rejects;
        await (failure instanceof RegExp
          ? refused.toThrow(failure)
          : refused.toBeInstanceOf(failure));
        expect(await rows.read(KIND, "x1")).toBeNull();
        expect(await rows.read(KIND, "x2")).toBeNull();
        expect(await rows.read(KIND, "kept")).toBe("old");
        expect(await rows.count(KIND)).toBe(1);
      });
    });

    describe("expect guards the body stored now", () => {
      it.each<[string, string | null, string | null, boolean]>([
        ["null on an absent row", null, null, true],
        ["null on a stored row", "old", null, false],
        ["the stored body", "old", "old", true],
        ["another body", "old", "other", false],
        ["a body on an absent row", null, "old", false],
        ["the empty body on an absent row", null, "", false],
        ["the empty body stored", "", "", true],
      ])("%s", async (_name, stored, expected, holds) => {
        if (stored !== null) await rows.write([put("r", "", stored)]);
        const writing = rows.write([put("r", "", "new", expected)]);
        if (holds) await writing;
        else await expect(writing).rejects.toBeInstanceOf(RowConflict);
        expect(await rows.read(KIND, "r")).toBe(holds ? "new" : stored);
      });

      it("sees the puts made earlier in the same batch", async () => {
        await rows.write([put("r", "", "1", null), put("r", "", "2", "1")]);
        expect(await rows.read(KIND, "r")).toBe("2");
      });
    });

    it("keeps a replaced row at its place in the order", async () => {
      await rows.write([put("first", "2025-03-01"), put("second", "2025-03-01")]);
      await rows.write([put("third", "2025-03-01")]);
      await rows.write([put("first", "2025-03-01", "replaced", "body of first")]);
      const page = await rows.query({ kind: KIND, limit: 10 });
      expect(page.rows.map((row) => [row.id, row.body])).toEqual([
        ["third", "body of third"],
        ["second", "body of second"],
        ["first", "replaced"],
      ]);
    });

    it("pages through 25 rows over 4 days, newest first, every row once", async () => {
      const days = ["2025-03-02", "2025-03-04", "2025-03-01", "2025-03-03"];
      const stored = Array.from({ length: 25 }, (_, i) => ({ id: `t${i}`, day: days[i % 4]! }));
      await rows.write(stored.slice(0, 12).map((row) => put(row.id, row.day)));
      await rows.write(stored.slice(12).map((row) => put(row.id, row.day)));
      const newestFirst = stored
        .map((row, order) => ({ ...row, order }))
        .sort((a, b) => b.day.localeCompare(a.day) || b.order - a.order)
        .map((row) => row.id);

      const sizes: number[] = [];
      const seen: string[] = [];
      let cursor = "";
      for (;;) {
        const page = await rows.query({ kind: KIND, cursor, limit: 7 });
        sizes.push(page.rows.length);
        seen.push(...page.rows.map((row) => row.id));
        if (page.next === null) break;
        cursor = page.next;
      }
      expect(sizes).toEqual([7, 7, 7, 4]);
      expect(seen).toEqual(newestFirst);
      expect((await rows.query({ kind: KIND, limit: 25 })).next).toBeNull();
      expect((await rows.query({ kind: KIND, limit: 24 })).next).not.toBeNull();
    });

    it("starts the next page after the last row shown, though rows came and went", async () => {
      await rows.write(Array.from({ length: 10 }, (_, i) => put(`t${i}`, "2025-03-01")));
      const first = await rows.query({ kind: KIND, limit: 4 });
      expect(first.rows.map((row) => row.id)).toEqual(["t9", "t8", "t7", "t6"]);
      await rows.write([put("newer", "2025-03-01"), { op: "delete", kind: KIND, id: "t8" }]);
      const second = await rows.query({ kind: KIND, cursor: first.next ?? "", limit: 4 });
      expect(second.rows.map((row) => row.id)).toEqual(["t5", "t4", "t3", "t2"]);
    });

    describe("day ranges are inclusive and open where empty", () => {
      beforeEach(async () => {
        await rows.write([
          put("d2", "2025-03-02"),
          put("d4", "2025-03-04"),
          put("d1", "2025-03-01"),
          put("d3", "2025-03-03"),
          put("d3b", "2025-03-03"),
          {
            op: "put",
            kind: "expense",
            id: "other kind",
            day: "2025-03-02",
            created: "",
            body: "",
          },
        ]);
      });
      it.each<[string, DayRange, string[]]>([
        ["no range", {}, ["d4", "d3b", "d3", "d2", "d1"]],
        ["empty bounds", { fromDay: "", toDay: "" }, ["d4", "d3b", "d3", "d2", "d1"]],
        ["both ends", { fromDay: "2025-03-02", toDay: "2025-03-03" }, ["d3b", "d3", "d2"]],
        ["one day", { fromDay: "2025-03-03", toDay: "2025-03-03" }, ["d3b", "d3"]],
        ["from a day on", { fromDay: "2025-03-03", toDay: "" }, ["d4", "d3b", "d3"]],
        ["up to a day", { toDay: "2025-03-02" }, ["d2", "d1"]],
        ["days without rows", { fromDay: "2025-03-05" }, []],
        ["a range that ends before it starts", { fromDay: "2025-03-03", toDay: "2025-03-02" }, []],
      ])("%s", async (_name, range, ids) => {
        expect(await walk(rows, range, 10)).toEqual(ids);
        expect(await walk(rows, range, 1)).toEqual(ids);
        expect(await rows.count(KIND, range)).toBe(ids.length);
      });
    });

    describe("gives texts back exactly", () => {
      const envelope = vectors[2]!.sealed;
      it.each([
        ["emoji and marks", "🎟️👨‍👩‍👧-é", "₹ 250 — टिकट 🎟️"],
        ["the longest id, in four-byte characters", "🎟".repeat(32), "x"],
        ["a strict Base64 envelope", "envelope", envelope],
        ["Base64 with line breaks", "wrapped", `${envelope.slice(0, 64)}\n${envelope.slice(64)}\n`],
        ["text that only looks like Base64", "padded", "U2FsdGVkX1=="],
        ["spaces, CR LF and quotes", "  spaced  ", ' \r\n{"a":"\\"b"} \t'],
      ])("%s", async (_name, id, body) => {
        await rows.write([put(id, "2025-03-01", body)]);
        expect(await rows.read(KIND, id)).toBe(body);
        const page = await rows.query({ kind: KIND, limit: 1 });
        expect(page.rows).toEqual([{ id, day: "2025-03-01", created: "", body }]);
      });
    });

    describe("hostile texts", () => {
      const refusedIds = new Set(["empty", "a lone surrogate", "a NUL byte", "a long text"]);
      const refusedBodies = new Set(["a lone surrogate"]);
      it.each(hostileTexts)("%s as an id", async (name, text) => {
        if (refusedIds.has(name)) {
          await expect(rows.write([put(text)])).rejects.toThrow(/id/);
          await expect(rows.read(KIND, text)).rejects.toThrow(/id/);
          return;
        }
        await rows.write([put(text, "", "x")]);
        expect(await rows.read(KIND, text)).toBe("x");
        expect((await rows.query({ kind: KIND, limit: 1 })).rows[0]?.id).toBe(text);
      });
      it.each(hostileTexts)("%s as a body", async (name, text) => {
        if (refusedBodies.has(name)) {
          await expect(rows.write([put("r", "", text)])).rejects.toThrow(/body/);
          return;
        }
        await rows.write([put("r", "", text)]);
        expect(await rows.read(KIND, "r")).toBe(text);
      });
    });

    describe("refuses bad arguments, naming the field", () => {
      const wrongKind = "Transaction" as RecordKind;
      it.each<[string, (rows: RecordRows) => Promise<unknown>, RegExp]>([
        ["a kind in capitals", (r) => r.read(wrongKind, "a"), /kind/],
        ["an empty kind", (r) => r.count("" as RecordKind), /kind/],
        ["a kind of 33 letters", (r) => r.read("a".repeat(33) as RecordKind, "a"), /kind/],
        ["a bad kind in a batch", (r) => r.write([{ op: "clear", kind: wrongKind }]), /kind/],
        ["an id of 129 bytes", (r) => r.read(KIND, `${"🎟".repeat(32)}x`), /id/],
        ["a day without dashes", (r) => r.write([put("a", "20250301")]), /day/],
        ["a day with a time", (r) => r.write([put("a", "2025-03-01T10:00")]), /day/],
        [
          "a created of 41 bytes",
          (r) => r.write([{ ...put("a"), created: "x".repeat(41) }]),
          /created/,
        ],
        [
          "a bad fromDay",
          (r) => r.query({ kind: KIND, fromDay: "yesterday", limit: 1 }),
          /fromDay/,
        ],
        ["a bad toDay", (r) => r.count(KIND, { toDay: "2025-3-1" }), /toDay/],
        ["limit 0", (r) => r.query({ kind: KIND, limit: 0 }), /limit/],
        ["limit 10001", (r) => r.query({ kind: KIND, limit: 10_001 }), /limit/],
        ["a fractional limit", (r) => r.query({ kind: KIND, limit: 1.5 }), /limit/],
        [
          "a cursor that no page gave",
          (r) => r.query({ kind: KIND, cursor: "}{", limit: 1 }),
          /cursor/,
        ],
      ])("%s", async (_name, call, field) => {
        await expect(call(rows)).rejects.toThrow(field);
      });

      it("takes the limits at both ends", async () => {
        await rows.write([put("a")]);
        expect((await rows.query({ kind: KIND, limit: 1 })).rows).toHaveLength(1);
        expect((await rows.query({ kind: KIND, limit: 10_000 })).rows).toHaveLength(1);
      });
    });
  });
}
