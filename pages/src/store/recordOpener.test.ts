import { afterEach, describe, expect, it } from "vitest";
import { adoptDeviceId, fallbackPassphrase } from "./passphrase";
import { openTickets, openTicketsNatively } from "./recordOpener";
import { encryptEnvelope, encryptEnvelopeWith } from "./values";

afterEach(() => adoptDeviceId(""));

describe("opening a batch of sealed tickets", () => {
  it("opens the device's and the fallback's tickets in order, passing over the rest, both ways alike", async () => {
    adoptDeviceId("3f2a9c1e-77b0-4d6a-9e21-5c8d0f4b6a13");
    const ticket = (n: number) => ({ id: `t-${n}`, ticket_number: `20260110-ZUVO-00${n}` });
    const bodies = [
      encryptEnvelope(JSON.stringify(ticket(1))),
      "not sealed at all",
      encryptEnvelopeWith(JSON.stringify(ticket(2)), fallbackPassphrase),
      encryptEnvelope("[1, 2]"),
      encryptEnvelopeWith(JSON.stringify(ticket(9)), "another device's passphrase"),
      encryptEnvelope("{ broken json"),
      encryptEnvelope(JSON.stringify(ticket(3))),
    ];
    const expected = [ticket(1), ticket(2), ticket(3)];
    expect(openTickets(bodies)).toEqual(expected);
    expect(await openTicketsNatively(bodies)).toEqual(expected);
  });
});
