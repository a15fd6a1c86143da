import { beforeEach, describe, expect, it } from "vitest";
import { getMessagingChannel, saveMessagingChannel, type MessagingChannel } from "./messaging";
import { freshStore, type FreshStore } from "../testing/freshStore";
import { hostileTexts } from "../testing/hostileInputs";

let store: FreshStore;
beforeEach(() => {
  store = freshStore();
});

// The rows refuse a body that is not well-formed text (their own tests show it).
function isWellFormed(text: string): boolean {
  try {
    encodeURIComponent(text);
    return true;
  } catch {
    return false;
  }
}
const storableTexts = hostileTexts.filter(([, text]) => text !== "" && isWellFormed(text));

describe("messaging channels", () => {
  it("keep each channel's record apart and read absent ones as null", async () => {
    await saveMessagingChannel("sms", { enabled: false, senderId: "ZUVOEN" });
    expect(await getMessagingChannel("sms")).toEqual({ enabled: false, senderId: "ZUVOEN" });
    expect(await getMessagingChannel("email")).toBeNull();
  });

  it("refuse a channel that is not one of the three", async () => {
    await expect(getMessagingChannel("fax" as MessagingChannel)).rejects.toThrow(
      /email, sms, whatsapp/,
    );
    expect(() => saveMessagingChannel("fax" as MessagingChannel, {})).toThrow(
      /email, sms, whatsapp/,
    );
  });

  it.each(hostileTexts)("%s round-trips as a field", async (_name, text) => {
    await saveMessagingChannel("email", { password: text });
    expect(await getMessagingChannel("email")).toEqual({ password: text });
  });

  it.each(storableTexts)("%s stored as a row's body reads as null", async (_name, text) => {
    await store.rows.write([
      { op: "put", kind: "messaging", id: "whatsapp", day: "", created: "", body: text },
    ]);
    expect(await getMessagingChannel("whatsapp")).toBeNull();
  });
});
