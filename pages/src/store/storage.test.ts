import { describe, expect, it, vi } from "vitest";
import { addTransaction, getTransactions } from "./records";
import { nextTicketNumber } from "./serial";
import { isQuotaError, setRecordText } from "./storage";
import { freshStore } from "./testing/fresh-store";
import { subscribeToChanges } from "./values";

function domError(name: string, code: number, message = "failed"): Error {
  return Object.assign(Object.assign(new Error(message), { name }), { code });
}

describe("isQuotaError", () => {
  it.each([
    ["Chromium/WebKit QuotaExceededError", domError("QuotaExceededError", 22), true],
    ["older WebKit with code 22 only", domError("Error", 22), true],
    ["Firefox", domError("NS_ERROR_DOM_QUOTA_REACHED", 1014), true],
    ["a message naming the quota", domError("Error", 0, "Quota exceeded for this origin"), true],
    ["a security error", domError("SecurityError", 18, "access denied"), false],
    ["a text", "QuotaExceededError", false],
    ["nothing", undefined, false],
  ])("%s", (_name, error, expected) => {
    expect(isQuotaError(error)).toBe(expected);
  });
});

/** A storage already holding local backups, filled up to the last byte. */
function fullStorageWithBackups(backups: number, backupSize: number) {
  const areas = freshStore();
  for (let i = 0; i < backups; i++) {
    areas.local.setItem(
      `zq_backup_17000000000${String(i).padStart(2, "0")}`,
      "b".repeat(backupSize),
    );
  }
  const quota = areas.local.bytesUsed;
  const full = freshStore(quota);
  for (let i = 0; i < areas.local.length; i++) {
    const key = areas.local.key(i)!;
    full.local.setItem(key, areas.local.getItem(key)!);
  }
  return full;
}

describe("when the storage is full", () => {
  it("a record write removes the oldest local backups, one at a time, until it fits", () => {
    const { local } = fullStorageWithBackups(4, 500);
    setRecordText("zq_commissions", "c".repeat(700)); // needs two backups' room
    expect(local.getItem("zq_commissions")).toHaveLength(700);
    expect([0, 1, 2, 3].map((i) => local.getItem(`zq_backup_170000000000${i}`) !== null)).toEqual([
      false,
      false,
      true,
      true,
    ]);
  });

  it("a ticket still goes in, counter and list, when backups fill the storage", () => {
    const { local } = fullStorageWithBackups(10, 4000);
    const number = nextTicketNumber(new Date(2025, 2, 14, 10));
    const stored = addTransaction({
      ticket_number: number,
      transaction_date: "2025-03-14T04:30:00.000Z",
      member_count: 2,
      member_price: 100,
      total_amount: 200,
      currency: "INR",
      payment_method: "upi",
      notes: null,
    });
    expect(number).toBe("20250314-ZUVO-001");
    expect(getTransactions()).toEqual([stored]);
    const left = Array.from({ length: local.length }, (_, i) => local.key(i)!).filter((k) =>
      k.startsWith("zq_backup_"),
    );
    expect(left.length).toBeGreaterThan(0);
    expect(left.length).toBeLessThan(10);
    expect(left).not.toContain("zq_backup_1700000000000");
  });

  it("with no backup left the error reaches the caller and nothing is announced", () => {
    const { local } = fullStorageWithBackups(2, 10);
    const listener = vi.fn();
    const stop = subscribeToChanges(listener);
    expect(() => addTransaction({} as never)).toThrow(
      expect.objectContaining({ name: "QuotaExceededError" }),
    );
    stop();
    expect(local.length).toBe(0);
    expect(listener).not.toHaveBeenCalled();
  });

  it("errors other than a full storage are not answered by removing backups", () => {
    const { local } = fullStorageWithBackups(1, 10);
    const denied = domError("SecurityError", 18, "The operation is insecure.");
    vi.spyOn(local, "setItem").mockImplementation(() => {
      throw denied;
    });
    expect(() => setRecordText("zq_expenses", "[]")).toThrow(denied);
    expect(local.length).toBe(1);
  });
});
