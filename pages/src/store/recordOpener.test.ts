import { afterEach, describe, expect, it } from "vitest";
import { adoptDataKey, currentDataKey } from "./dataKey";
import { adoptDeviceId, fallbackPassphrase } from "./passphrase";
import { adoptRecordOpener, openTickets, recordOpener } from "./recordOpener";
import { generateDataKey, sealRecord } from "./sealedRecord";
import { encryptEnvelope, encryptEnvelopeWith, sealBody } from "./values";

afterEach(() => adoptDeviceId(""));

const ticket = (n: number) => ({ id: `t-${n}`, ticket_number: `20260110-ZUVO-00${n}` });

describe("opening a batch of sealed tickets", () => {
  it("opens the key's and the older passphrases' tickets in order, passing over the rest", async () => {
    adoptDeviceId("3f2a9c1e-77b0-4d6a-9e21-5c8d0f4b6a13");
    const other = await generateDataKey();
    const sealed = (n: number) => sealBody("transaction", `t-${n}`, JSON.stringify(ticket(n)));
    const rows = [
      { id: "t-1", body: await sealed(1) },
      { id: "x", body: "not sealed at all" },
      { id: "t-2", body: encryptEnvelopeWith(JSON.stringify(ticket(2)), fallbackPassphrase) },
      { id: "t-4", body: await sealBody("transaction", "t-4", "[1, 2]") },
      // Sealed for another row: a body moved between rows does not open.
      { id: "t-5", body: await sealed(6) },
      { id: "t-7", body: await sealRecord(other, "transaction", "t-7", JSON.stringify(ticket(7))) },
      { id: "t-8", body: encryptEnvelopeWith(JSON.stringify(ticket(8)), "another device's") },
      { id: "t-9", body: encryptEnvelope("{ broken json") },
      { id: "t-3", body: encryptEnvelope(JSON.stringify(ticket(3))) },
    ];
    expect(await openTickets(rows)).toEqual([ticket(1), ticket(2), ticket(3)]);
  });

  it("opens in another thread with the opener the page hands over, the key never read out", async () => {
    const body = await sealBody("transaction", "t-1", JSON.stringify(ticket(1)));
    // What a worker receives: the opener as postMessage copies it.
    const handed = structuredClone(recordOpener());
    expect(handed.key?.extractable).toBe(false);
    adoptDataKey(null);
    expect(await openTickets([{ id: "t-1", body }])).toEqual([]);
    adoptRecordOpener(handed);
    expect(currentDataKey()).not.toBeNull();
    expect(await openTickets([{ id: "t-1", body }])).toEqual([ticket(1)]);
  });
});
