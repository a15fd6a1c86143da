import { beforeEach, describe, expect, it } from "vitest";
import { getMessagingChannel, saveMessagingChannel } from "../store";
import { openBody } from "../store/values";
import { generateDataKey, sealRecord } from "../store/sealedRecord";
import { freshStore, type FreshStore } from "../testing/freshStore";
import { hostileTexts } from "../testing/hostileInputs";
import { channelDefaults, portOf, readChannel, saveChannel, senderIdOf } from "./messagingChannels";

let store: FreshStore;
beforeEach(() => {
  store = freshStore();
});

describe("the sender id and the port as typed", () => {
  it.each([
    ["abcdefgh", "ABCDEF"],
    ["zuv", "ZUV"],
    ["", ""],
  ])("sender id %j is stored as %j", (typed, stored) => {
    expect(senderIdOf(typed)).toBe(stored);
  });

  it.each([
    ["465", 465],
    ["25", 25],
    ["65535", 65535],
    ["", 587],
    ["0", 587],
    ["abc", 587],
    ["-25", 587],
    ["70000", 587],
    ["2525.7", 2525],
  ])("port %j is stored as %i", (typed, port) => {
    expect(portOf(typed)).toBe(port);
  });

  it("keeps every hostile text within the rules", () => {
    for (const [, text] of hostileTexts) {
      expect(senderIdOf(text).length).toBeLessThanOrEqual(6);
      const port = portOf(text);
      expect(Number.isInteger(port) && port >= 1 && port <= 65535).toBe(true);
    }
  });
});

describe("the messaging records", () => {
  it("read as the defaults while nothing is stored", async () => {
    expect(await readChannel("sms")).toEqual(channelDefaults("sms"));
    expect(await readChannel("email")).not.toHaveProperty("apiKey");
  });

  it("read a stored record that says enabled as disabled, and save it so", async () => {
    await saveMessagingChannel("whatsapp", { enabled: true, provider: "wati", apiKey: "tok-1" });
    const read = await readChannel("whatsapp");
    expect(read).toEqual({ ...channelDefaults("whatsapp"), provider: "wati", apiKey: "tok-1" });

    const written = await saveChannel("whatsapp", { ...read, enabled: true, fromNumber: "+91" });
    expect(written.enabled).toBe(false);
    expect(await getMessagingChannel("whatsapp")).toEqual(written);
  });

  it("keep the fields a provider change hides, in their stored order", async () => {
    const smtp = {
      ...channelDefaults("email"),
      provider: "smtp",
      host: "smtp.venue.test",
      port: 465,
      username: "gate",
      password: "pw",
    };
    await saveChannel("email", smtp);
    await saveChannel("email", { ...smtp, provider: "sendgrid", apiKey: "SG.key" });
    const stored = await getMessagingChannel("email");
    expect(stored).toMatchObject({ host: "smtp.venue.test", port: 465, password: "pw" });
    expect(Object.keys(stored!)).toEqual([
      "enabled",
      "provider",
      "host",
      "port",
      "secure",
      "username",
      "password",
      "fromAddress",
      "fromName",
      "apiKey",
    ]);
  });

  it("read a record that cannot be opened here as the defaults; a save replaces it", async () => {
    // Sealed under another venue's data key.
    const other = await generateDataKey();
    const body = await sealRecord(other, "messaging", "sms", '{"senderId":"OLDONE"}');
    await store.rows.write([
      { op: "put", kind: "messaging", id: "sms", day: "", created: "", body },
    ]);
    expect(await readChannel("sms")).toEqual(channelDefaults("sms"));
    await saveChannel("sms", { ...channelDefaults("sms"), senderId: "ZUVOEN" });
    expect(await getMessagingChannel("sms")).toMatchObject({ senderId: "ZUVOEN", enabled: false });
  });

  it("keep secrets only inside the envelope", async () => {
    await saveChannel("email", { ...channelDefaults("email"), password: "very-secret-pw" });
    const body = await store.rows.read("messaging", "email");
    expect(body).not.toContain("very-secret-pw");
    expect(await openBody("messaging", "email", body!)).toContain('"password":"very-secret-pw"');
  });
});
