import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { nextTicketNumber } from "./serial";
import { freshStore, type FreshStore } from "./testing/fresh-store";
import { readValue, writeValue } from "./values";

let store: FreshStore;
const originalTz = process.env.TZ;
beforeEach(() => {
  store = freshStore();
  process.env.TZ = "Asia/Kolkata";
  vi.useFakeTimers({ toFake: ["Date"] });
});
afterEach(() => {
  vi.useRealTimers();
  process.env.TZ = originalTz;
});

describe("nextTicketNumber", () => {
  it.each([
    ["the first ticket of a day", null, "20250314-ZUVO-001"],
    ["the 999th", "998", "20250314-ZUVO-999"],
    ["the 1000th", "999", "20250314-ZUVO-1000"],
    ["the 10000th", "9999", "20250314-ZUVO-10000"],
    ["after an unreadable counter", "not a number", "20250314-ZUVO-001"],
  ])("numbers %s", (_name, counter, expected) => {
    vi.setSystemTime(new Date("2025-03-14T12:00:00+05:30"));
    if (counter !== null) writeValue("zq_serial_20250314", counter);
    expect(nextTicketNumber()).toBe(expected);
    expect(readValue("zq_serial_20250314")).toBe(expected.split("-ZUVO-")[1]!.replace(/^0+/, ""));
  });

  it("starts again at 001 after local midnight, while the UTC date has not changed", () => {
    vi.setSystemTime(new Date("2025-03-14T23:59:59+05:30"));
    expect(nextTicketNumber()).toBe("20250314-ZUVO-001");
    expect(nextTicketNumber()).toBe("20250314-ZUVO-002");
    vi.setSystemTime(new Date("2025-03-15T00:00:01+05:30")); // still 14 March in UTC
    expect(nextTicketNumber()).toBe("20250315-ZUVO-001");
    expect(store.local.getItem("zq_serial_20250314")).not.toBeNull();
  });

  it("uses up nothing when the counter cannot be written", () => {
    store = freshStore(10);
    expect(() => nextTicketNumber(new Date("2025-03-14T12:00:00+05:30"))).toThrow(/quota/i);
    expect(store.local.length).toBe(0);
  });
});
