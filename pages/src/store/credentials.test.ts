import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  ADMIN_ID,
  SESSION_KEY,
  getCredentials,
  isSignedIn,
  saveCredentials,
  signIn,
  signOut,
  usesDefaultCredentials,
  verifyPassword,
} from "./credentials";
import { readRecordText, sealedPut } from "./recordIo";
import { defaultAdminPassword } from "./secrets";
import { freshStore, type FreshStore } from "../testing/freshStore";
import { hostileTexts } from "../testing/hostileInputs";

let store: FreshStore;
beforeEach(() => {
  store = freshStore();
});
afterEach(() => {
  vi.useRealTimers();
});

async function storedRecord(): Promise<Record<string, unknown>> {
  return JSON.parse((await readRecordText("credentials", ADMIN_ID))!) as Record<string, unknown>;
}

async function storeCredentialsText(text: string): Promise<void> {
  return store.rows.write([await sealedPut("credentials", ADMIN_ID, text)]);
}

const tokenRow = () => store.rows.read("token", ADMIN_ID);

describe("credentials", () => {
  it("are the defaults, hashed, while nothing is stored", async () => {
    const credentials = await getCredentials();
    expect(credentials.username).toBe("admin");
    expect(JSON.stringify(credentials)).not.toContain(`"${defaultAdminPassword}"`);
    expect(await usesDefaultCredentials()).toBe(true);
    expect(await verifyPassword(defaultAdminPassword)).toBe(true);
  });

  it("are saved as a salted hash, never as typed", async () => {
    await saveCredentials({ username: "manager", password: "s3cret-pass" });
    const record = await storedRecord();
    expect(Object.keys(record)).toEqual([
      "username",
      "password_hash",
      "password_salt",
      "iterations",
    ]);
    expect(JSON.stringify(record)).not.toContain("s3cret-pass");
    expect(await getCredentials()).toEqual(record);
    expect(await verifyPassword("s3cret-pass")).toBe(true);
    expect(await verifyPassword("s3cret-pas")).toBe(false);
    expect(await usesDefaultCredentials()).toBe(false);
  });

  it("hash the same password under different salts", async () => {
    await saveCredentials({ username: "a", password: "same" });
    const first = await storedRecord();
    await saveCredentials({ username: "a", password: "same" });
    expect((await storedRecord()).password_hash).not.toBe(first.password_hash);
  });

  it.each([
    ["the default user name with the default password", "admin", defaultAdminPassword, true],
    ["the default user name with a new password", "admin", "new-password", false],
    ["another user name with the default password", "boss", defaultAdminPassword, false],
  ])("with %s count as default: %s", async (_name, username, password, expected) => {
    await saveCredentials({ username, password });
    expect(await usesDefaultCredentials()).toBe(expected);
  });

  it.each([
    ["unparsable", "{broken"],
    ["neither hashed nor plain", '{"username":"x"}'],
    [
      "a hash with a bad iteration count",
      '{"username":"x","password_hash":"' +
        "0".repeat(64) +
        '","password_salt":"00112233445566778899aabbccddeeff","iterations":0}',
    ],
  ])("read as the defaults when the stored record is %s", async (_name, text) => {
    await storeCredentialsText(text);
    expect((await getCredentials()).username).toBe("admin");
    expect(await signIn("admin", defaultAdminPassword)).toBe(true);
  });
});

describe("signIn", () => {
  beforeEach(async () => {
    await saveCredentials({ username: "manager", password: "Open Sesame" });
  });

  it.each([
    ["the right texts", "manager", "Open Sesame", true],
    ["a user name in another case", "Manager", "Open Sesame", false],
    ["a password with a trailing space", "manager", "Open Sesame ", false],
    ["the default credentials once changed", "admin", defaultAdminPassword, false],
    ["an empty password", "manager", "", false],
  ])("with %s gives %s", async (_name, username, password, expected) => {
    expect(await signIn(username, password)).toBe(expected);
    expect(store.session.getItem(SESSION_KEY)).toBe(expected ? "1" : null);
    expect(await tokenRow()).toBeNull();
  });

  it("without remember lasts as long as the window", async () => {
    expect(await signIn("manager", "Open Sesame")).toBe(true);
    expect(await isSignedIn()).toBe(true);
    store.session.clear(); // the window closes
    expect(await isSignedIn()).toBe(false);
  });

  it("with remember survives a new window for 24 hours, then the token is removed", async () => {
    vi.useFakeTimers({ now: new Date("2025-03-14T10:00:00.000Z"), toFake: ["Date"] });
    expect(await signIn("manager", "Open Sesame", true)).toBe(true);
    expect(JSON.parse((await readRecordText("token", ADMIN_ID))!)).toEqual({
      expires: Date.parse("2025-03-15T10:00:00.000Z"),
    });
    store.session.clear();
    vi.setSystemTime(new Date("2025-03-15T09:59:59.999Z"));
    expect(await isSignedIn()).toBe(true);
    expect(store.session.getItem(SESSION_KEY)).toBe("1");
    store.session.clear();
    vi.setSystemTime(new Date("2025-03-15T10:00:00.000Z"));
    expect(await isSignedIn()).toBe(false);
    expect(await tokenRow()).toBeNull();
  });

  it.each([
    ["without expires", "{}"],
    ["unparsable", "not json"],
    ["holding a text", '"soon"'],
  ])("a token %s is removed", async (_name, text) => {
    await store.rows.write([await sealedPut("token", ADMIN_ID, text)]);
    expect(await isSignedIn()).toBe(false);
    expect(await tokenRow()).toBeNull();
  });

  it.each([
    [
      "another device's",
      () =>
        store.rows.write([
          {
            op: "put",
            kind: "token",
            id: ADMIN_ID,
            day: "",
            created: "",
            body: "U2FsdGVkX1/7xfzAUDa3wiQIo9MDo4r+cR2T9Ih2Em8=",
          },
        ]),
    ],
    ["the empty text", async () => store.rows.write([await sealedPut("token", ADMIN_ID, "")])],
  ])("a token that reads as absent (%s) is left alone", async (_name, storeToken) => {
    await storeToken();
    const stored = await tokenRow();
    expect(await isSignedIn()).toBe(false);
    expect(await tokenRow()).toBe(stored);
  });

  it("signOut removes the session flag and the token", async () => {
    await signIn("manager", "Open Sesame", true);
    await signOut();
    expect(store.session.getItem(SESSION_KEY)).toBeNull();
    expect(await tokenRow()).toBeNull();
    expect(await isSignedIn()).toBe(false);
  });
});

describe("a record from before hashing", () => {
  beforeEach(async () => {
    await storeCredentialsText('{"username":"owner","password":"plain-old"}');
  });

  it("signs in and is rewritten as a hash at that sign-in", async () => {
    expect(await verifyPassword("plain-old")).toBe(true);
    expect(await signIn("owner", "wrong")).toBe(false);
    expect(await storedRecord()).toEqual({ username: "owner", password: "plain-old" });
    expect(await signIn("owner", "plain-old")).toBe(true);
    const record = await storedRecord();
    expect(record).not.toHaveProperty("password");
    expect(record.username).toBe("owner");
    expect(await signIn("owner", "plain-old")).toBe(true);
  });

  it("is given out hashed by getCredentials, without storing it", async () => {
    const credentials = await getCredentials();
    expect(credentials).not.toHaveProperty("password");
    expect(credentials.password_hash).toMatch(/^[0-9a-f]{64}$/);
    expect(await storedRecord()).toHaveProperty("password", "plain-old");
  });

  it.each([
    ["the default texts", '{"username":"admin","password":"' + defaultAdminPassword + '"}', true],
    ["other texts", '{"username":"admin","password":"12345678"}', false],
  ])("holding %s counts as default: %s", async (_name, text, expected) => {
    await storeCredentialsText(text);
    expect(await usesDefaultCredentials()).toBe(expected);
  });
});

describe("hostile sign-in texts", () => {
  it.each(hostileTexts)(
    "%s as user name and password is refused without a trace",
    async (_name, text) => {
      await saveCredentials({ username: "manager", password: "Open Sesame" });
      expect(await signIn(text, text, true)).toBe(false);
      expect(await verifyPassword(text)).toBe(false);
      expect(store.session.getItem(SESSION_KEY)).toBeNull();
      expect(await tokenRow()).toBeNull();
    },
  );

  it.each(hostileTexts)(
    "%s as a new password is kept only as a hash that verifies",
    async (_name, text) => {
      await saveCredentials({ username: "manager", password: text });
      const record = await storedRecord();
      expect(record).not.toHaveProperty("password");
      expect(Object.values(record)).not.toContain(text);
      expect(await verifyPassword(text)).toBe(true);
    },
  );
});
