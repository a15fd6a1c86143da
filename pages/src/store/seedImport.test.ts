// @vitest-environment happy-dom
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { defaultBuildSettings } from "../../buildSettings";
import { getCredentials, isSignedIn, signIn } from "./credentials";
import { DEVICE_ROW_ID, ensureDeviceIdentity } from "./deviceIdentity";
import { getCommissions, getExpenses } from "./entries";
import { sealWithPassphrase } from "./envelope";
import { getMessagingChannel } from "./messaging";
import {
  descrambleDeviceId,
  devicePassphrase,
  scrambleDeviceId,
  storePassphrase,
} from "./passphrase";
import { readRecordText, sealedPut } from "./recordIo";
import { setRecordRows } from "./rowStore";
import { databasePassphrase, fallbackPassphrase } from "./secrets";
import { importSeedData, SEED_IMPORT_ID } from "./seedImport";
import { getSettings } from "./settings";
import { installFakeHost, type FakeHost } from "../testing/fakeHost";
import { faultyRows, refuseTimes } from "../testing/faultyRows";
import { freshStore, type FreshStore } from "../testing/freshStore";
import { addTransaction, getTransactions } from "./tickets";
import { openBody } from "./values";
import { requireDataKey } from "./dataKey";
import { openSealedRecord } from "./sealedRecord";

const OLD_DEVICE = "4c4c4544-0042-3610-8053-b7c04f4d3732";
const originalTz = process.env.TZ;

let store: FreshStore;
beforeEach(() => {
  store = freshStore();
  process.env.TZ = "Asia/Kolkata";
});
afterEach(() => {
  vi.restoreAllMocks();
  process.env.TZ = originalTz;
});

/** An envelope as older versions sealed it. */
function oldEnvelope(value: unknown, passphrase = devicePassphrase(OLD_DEVICE)): string {
  return sealWithPassphrase(
    "ZQ1:" + (typeof value === "string" ? value : JSON.stringify(value)),
    passphrase,
  );
}

function oldTicket(number: string, id: string, created: string) {
  return {
    ticket_number: number,
    transaction_date: created,
    member_count: 1,
    member_price: 100,
    total_amount: 100,
    currency: "INR",
    payment_method: "cash",
    notes: null,
    id,
    total_persons: 1,
    created_at: created,
  };
}

const TICKETS = [
  oldTicket("20250315-ZUVO-001", "t3", "2025-03-15T04:00:00.000Z"),
  oldTicket("20250314-ZUVO-002", "t2", "2025-03-14T05:00:00.000Z"),
  oldTicket("20250314-ZUVO-001", "t1", "2025-03-14T04:00:00.000Z"),
];

/** A whole store of an older version in the local storage. */
function fillOldLocalStorage(): void {
  const local = store.local;
  local.setItem("zq__device_mid", scrambleDeviceId(OLD_DEVICE));
  local.setItem("zq_ticket_settings", oldEnvelope({ header_title: "Fort Gate", member_price: 80 }));
  local.setItem("zq_ticket_transactions", oldEnvelope(TICKETS));
  local.setItem("zq_serial_20250314", oldEnvelope("2"));
  local.setItem("zq_serial_20250315", oldEnvelope("1"));
  // From before encryption: plain JSON.
  local.setItem(
    "zq_commissions",
    JSON.stringify([
      { person_name: "Ravi", date: "2025-03-14", id: "c1", created_at: "2025-03-14T06:00:00.000Z" },
    ]),
  );
  // Sealed before the device identifier existed.
  local.setItem(
    "zq_expenses",
    oldEnvelope([{ description: "Tea", date: "2025-03-13", id: "e1" }], fallbackPassphrase),
  );
  local.setItem("zq_admin_auth", oldEnvelope({ username: "owner", password: "plain-old" }));
  local.setItem("zq_admin_token", oldEnvelope({ expires: Date.now() + 3_600_000 }));
  local.setItem("zq_msg_sms", oldEnvelope({ enabled: false, senderId: "ZUVOEN" }));
  local.setItem("zq_backup_1741929000000", oldEnvelope({ settings: {} }));
  local.setItem("unrelated", "x");
}

function localEntries(): [string, string][] {
  return Array.from({ length: store.local.length }, (_, i) => {
    const key = store.local.key(i)!;
    return [key, store.local.getItem(key)!];
  });
}

describe("the first start of this version", () => {
  it("imports every old record from the local storage, sealed again under the data key", async () => {
    fillOldLocalStorage();
    const before = localEntries();
    expect(await importSeedData()).toEqual({ state: "imported", records: 12 });

    expect(storePassphrase()).toBe(devicePassphrase(OLD_DEVICE));
    expect(descrambleDeviceId((await store.rows.read("device", DEVICE_ROW_ID))!)).toBe(OLD_DEVICE);
    expect(await getSettings()).toMatchObject({ header_title: "Fort Gate", member_price: 80 });
    expect(await getTransactions()).toEqual(TICKETS);
    expect(await getTransactions({ fromDay: "2025-03-14", toDay: "2025-03-14" })).toEqual(
      TICKETS.slice(1),
    );
    expect((await getCommissions()).map((c) => c.id)).toEqual(["c1"]);
    expect(await getExpenses({ fromDay: "2025-03-13", toDay: "2025-03-13" })).toMatchObject([
      { id: "e1" },
    ]);
    expect(await getMessagingChannel("sms")).toEqual({ enabled: false, senderId: "ZUVOEN" });
    expect(await isSignedIn()).toBe(true);
    expect(await signIn("owner", "plain-old")).toBe(true);
    expect((await getCredentials()).username).toBe("owner");
    // Numbering goes on from the old counter.
    const next = await addTransaction(TICKETS[1]!, new Date("2025-03-14T12:00:00+05:30"));
    expect(next.ticket_number).toBe("20250314-ZUVO-003");

    // Every body is sealed under the data key for its row; the old keys stay as they were.
    const body = (await store.rows.read("expense", "e1"))!;
    expect(await openSealedRecord(requireDataKey(), "expense", "e1", body)).toContain('"Tea"');
    expect(await store.rows.count("meta")).toBe(1);
    expect(localEntries()).toEqual(before);
  });

  it("imports nothing a second time", async () => {
    fillOldLocalStorage();
    await importSeedData();
    store.local.setItem("zq_ticket_settings", JSON.stringify({ header_title: "Changed later" }));
    store.local.setItem("zq_ticket_transactions", JSON.stringify([oldTicket("x", "t9", "")]));
    expect(await importSeedData()).toEqual({ state: "done before" });
    expect((await getSettings()).header_title).toBe("Fort Gate");
    expect(await store.rows.count("transaction")).toBe(3);
  });

  it("marks the import done even when there was nothing to import", async () => {
    expect(await importSeedData()).toEqual({ state: "imported", records: 0 });
    store.local.setItem("zq_ticket_settings", JSON.stringify({ header_title: "Too late" }));
    await importSeedData();
    expect((await getSettings()).header_title).toBe("ZUVO Duzov");
  });

  it("imports nothing when the write fails, and everything at the next start", async () => {
    fillOldLocalStorage();
    const rows = faultyRows(store.rows);
    rows.refuse = refuseTimes(1, () => new Error("disk full: /data/records.db"));
    setRecordRows(rows);
    await expect(importSeedData()).rejects.toThrow("disk full");
    expect(await store.rows.count("transaction")).toBe(0);
    expect(await store.rows.read("meta", SEED_IMPORT_ID)).toBeNull();
    expect(await importSeedData()).toMatchObject({ state: "imported" });
    expect(await getTransactions()).toHaveLength(3);
  });

  it("keeps records and serials already stored: the larger count wins", async () => {
    fillOldLocalStorage();
    await store.rows.write([
      await sealedPut("settings", "local", JSON.stringify({ header_title: "Newer" })),
      await sealedPut("serial", "20250314", "7"),
      await sealedPut("serial", "20250315", "0"),
    ]);
    await importSeedData();
    expect((await getSettings()).header_title).toBe("Newer");
    const serial = async (id: string) =>
      openBody("serial", id, (await store.rows.read("serial", id))!);
    expect([await serial("20250314"), await serial("20250315")]).toEqual(["7", "1"]);
  });

  it("opens old envelopes under this device's stored identifier too", async () => {
    await store.rows.write([
      {
        op: "put",
        kind: "device",
        id: DEVICE_ROW_ID,
        day: "",
        created: "",
        body: scrambleDeviceId("this-device"),
      },
    ]);
    store.local.setItem("zq__device_mid", scrambleDeviceId(OLD_DEVICE));
    store.local.setItem(
      "zq_ticket_settings",
      oldEnvelope({ currency: "USD" }, devicePassphrase("this-device")),
    );
    store.local.setItem("zq_expenses", oldEnvelope([{ id: "e1", date: "2025-03-13" }]));
    store.local.setItem(
      "zq_commissions",
      oldEnvelope([{ id: "c1" }], devicePassphrase("a-third-device")),
    );
    await importSeedData();
    const settings = (await store.rows.read("settings", "local"))!;
    expect(await openBody("settings", "local", settings)).toBe('{"currency":"USD"}');
    expect(await openBody("expense", "e1", (await store.rows.read("expense", "e1"))!)).toContain(
      "e1",
    );
    expect(await store.rows.count("commission")).toBe(0);
    expect(descrambleDeviceId((await store.rows.read("device", DEVICE_ROW_ID))!)).toBe(
      "this-device",
    );
  });

  it.each([
    ["a list that is not a list", "zq_expenses", JSON.stringify({ a: 1 }), "expense", 0],
    [
      "a list entry that is not a record",
      "zq_expenses",
      JSON.stringify([1, null, { id: "e1" }]),
      "expense",
      1,
    ],
    [
      "a record without an id",
      "zq_commissions",
      JSON.stringify([{ person_name: "Asha" }]),
      "commission",
      1,
    ],
    [
      "text that is neither an envelope nor JSON",
      "zq_ticket_transactions",
      "U2FsdGVkX1 garbage",
      "transaction",
      0,
    ],
    [
      "a serial key that is not a day",
      "zq_serial_2025",
      oldEnvelope("4", fallbackPassphrase),
      "serial",
      0,
    ],
  ])("reads %s as well as it can", async (_name, key, value, kind, rows) => {
    store.local.setItem(key, value);
    await importSeedData();
    expect(await store.rows.count(kind as "expense")).toBe(rows);
  });

  it("gives a record without an id one, so it can be deleted", async () => {
    store.local.setItem("zq_commissions", JSON.stringify([{ person_name: "Asha" }]));
    await importSeedData();
    const [commission] = await getCommissions();
    expect(commission!.id).toMatch(/^[0-9a-f-]{36}$/);
  });
});

describe("the database file under the host", () => {
  let host: FakeHost;
  beforeEach(() => {
    host = installFakeHost(OLD_DEVICE);
  });
  afterEach(() => host.uninstall());

  const sealedSnapshot = (snapshot: Record<string, string>) =>
    sealWithPassphrase(JSON.stringify(snapshot), databasePassphrase);

  it("fills what the local storage lacks; the local storage wins for the same key", async () => {
    host.databaseFile = sealedSnapshot({
      zq__device_mid: scrambleDeviceId(OLD_DEVICE),
      zq_ticket_settings: oldEnvelope({ header_title: "From the file" }),
      zq_expenses: oldEnvelope([{ id: "e1", date: "2025-03-13" }]),
    });
    store.local.setItem("zq_ticket_settings", oldEnvelope({ header_title: "From the storage" }));
    expect(await importSeedData()).toMatchObject({ state: "imported" });
    expect((await getSettings()).header_title).toBe("From the storage");
    expect(await getExpenses()).toMatchObject([{ id: "e1" }]);
    expect(host.callsOf("load_db")).toHaveLength(1);
  });

  it.each([
    ["no file", null, false],
    ["an empty file", "", false],
    ["a snapshot without members", () => sealWithPassphrase("{}", databasePassphrase), false],
    ["a payload under another passphrase", "U2FsdGVkX1/7xfzAUDa3wiQIo9MDo4r+cR2T9Ih2Em8=", false],
    ["text that is neither payload nor JSON", "garbage", false],
    [
      "plain JSON after white space",
      `\n  {"zq_ticket_settings":"{\\"currency\\":\\"USD\\"}"}`,
      true,
    ],
    ["plain JSON that is broken", '  {"zq_ticket_settings":', false],
    ["a sealed snapshot", () => sealedSnapshot({ zq_ticket_settings: '{"currency":"USD"}' }), true],
  ])("imports from %s: %s", async (_name, file, expected) => {
    host.databaseFile = typeof file === "function" ? file() : file;
    expect(await importSeedData()).toMatchObject({ state: "imported" });
    expect((await getSettings()).currency).toBe(expected ? "USD" : "INR");
  });

  it("keeps a database file brought from another computer readable on this one", async () => {
    host.machineId = "9f0e1d2c-3b4a-5968-7a6b-5c4d3e2f1a0b";
    host.databaseFile = sealedSnapshot({
      zq__device_mid: scrambleDeviceId(OLD_DEVICE),
      zq_ticket_transactions: oldEnvelope(TICKETS),
    });
    expect(await importSeedData()).toMatchObject({ state: "imported" });
    // The start goes on to settle this machine's identifier, as openRecordStore does.
    await ensureDeviceIdentity();
    expect(storePassphrase()).toBe(devicePassphrase(host.machineId));
    expect((await getTransactions()).map((t) => t.id)).toEqual(["t3", "t2", "t1"]);
  });

  it("waits for a start at which the file can be read when load_db fails", async () => {
    vi.spyOn(console, "warn").mockImplementation(() => {});
    host.failing.set("load_db", "Access is denied. (os error 5)");
    fillOldLocalStorage();
    expect(await importSeedData()).toEqual({
      state: "postponed",
      reason: "Access is denied. (os error 5)",
    });
    expect(await store.rows.count("transaction")).toBe(0);
    host.failing.clear();
    expect(await importSeedData()).toMatchObject({ state: "imported" });
    expect(await getTransactions()).toHaveLength(3);
  });

  it.skipIf(databasePassphrase !== defaultBuildSettings.dbPassphrase)(
    "imports the file sealed by openssl enc (src/testing/seed-database.enc)",
    async () => {
      host.databaseFile = readFileSync(
        join(import.meta.dirname, "../testing/seed-database.enc"),
        "utf8",
      );
      expect(await importSeedData()).toEqual({ state: "imported", records: 7 });
      expect(storePassphrase()).toBe(devicePassphrase(OLD_DEVICE));
      expect(await getSettings()).toMatchObject({ header_title: "Fort Gate", member_price: 80 });
      expect((await getTransactions()).map((t) => t.ticket_number)).toEqual([
        "20250314-ZUVO-002",
        "20250314-ZUVO-001",
      ]);
      expect((await getCommissions()).map((c) => c.person_name)).toEqual(["Ravi"]);
      expect(await signIn("owner", "plain-old")).toBe(true);
      expect(await readRecordText("serial", "20250314")).toBe("2");
      expect(await store.rows.count("meta")).toBe(1);
    },
  );
});

describe("the browser database of older versions", () => {
  async function putOldBrowserSnapshot(text: string): Promise<void> {
    await new Promise<void>((resolve, reject) => {
      const open = indexedDB.open("morvane-persist", 1);
      open.onupgradeneeded = () => open.result.createObjectStore("kv");
      open.onsuccess = () => {
        const tx = open.result.transaction("kv", "readwrite");
        tx.objectStore("kv").put(text, "all_data");
        tx.oncomplete = () => (open.result.close(), resolve());
        tx.onerror = () => reject(tx.error ?? new Error("the browser database failed"));
      };
    });
  }

  it("is imported from its plain snapshot", async () => {
    await putOldBrowserSnapshot(
      JSON.stringify({
        zq__device_mid: scrambleDeviceId(OLD_DEVICE),
        zq_ticket_transactions: oldEnvelope(TICKETS),
      }),
    );
    await importSeedData();
    expect(await getTransactions()).toEqual(TICKETS);
  });

  it("is not created when there is none", async () => {
    await importSeedData();
    const names = (await indexedDB.databases()).map((db) => db.name);
    expect(names).not.toContain("morvane-persist");
  });
});
