import { describe, expect, it } from "vitest";
import { addCommission } from "./entries";
import { newestRecords } from "./newestRecords";
import { freshStore } from "../testing/freshStore";
import type { Commission } from "./types";

async function paid(names: string[], date: string) {
  for (const person_name of names) {
    await addCommission({
      person_name,
      phone: "9876543210",
      amount: 10,
      currency: "INR",
      date,
      notes: null,
    });
  }
}

describe("the newest records of a range", () => {
  it("gives the newest rows first, at most the limit, and the count of the whole range", async () => {
    freshStore();
    await paid(["Asha", "Ravi", "Mohan"], "2026-12-14");
    await paid(["Today"], "2026-12-15");
    const { records, total } = await newestRecords<Commission>(
      "commission",
      { toDay: "2026-12-14" },
      2,
    );
    expect(records.map((c) => c?.person_name)).toEqual(["Mohan", "Ravi"]);
    expect(total).toBe(3);
  });

  it("gives null for a row that does not open here, and still counts it", async () => {
    const { rows } = freshStore();
    await paid(["Asha"], "2026-12-14");
    await rows.write([
      {
        op: "put",
        kind: "commission",
        id: "foreign",
        day: "2026-12-14",
        created: "",
        body: "ZQ1:not sealed here",
      },
    ]);
    const { records, total } = await newestRecords<Commission>("commission", {}, 10);
    expect(records.map((c) => c?.person_name ?? null)).toEqual([null, "Asha"]);
    expect(total).toBe(2);
  });

  it.each([0, 10_001, 1.5])("refuses a limit of %d", async (limit) => {
    freshStore();
    await expect(newestRecords("commission", {}, limit)).rejects.toThrow(
      /limit must be a whole number/,
    );
  });
});
