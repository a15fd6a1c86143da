import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  CREDENTIALS_KEY,
  SESSION_KEY,
  TOKEN_KEY,
  getCredentials,
  isSignedIn,
  saveCredentials,
  signIn,
  signOut,
  usesDefaultCredentials,
  verifyPassword,
} from "./credentials";
import { defaultAdminPassword } from "./secrets";
import { freshStore, type FreshStore } from "./testing/fresh-store";
import { hostileTexts } from "./testing/hostile-inputs";
import { readValue, writeValue } from "./values";

let store: FreshStore;
beforeEach(() => {
  store = freshStore();
});
afterEach(() => {
  vi.useRealTimers();
});

function storedRecord(): Record<string, unknown> {
  return JSON.parse(readValue(CREDENTIALS_KEY)!) as Record<string, unknown>;
}

describe("credentials", () => {
  it("are the defaults, hashed, while nothing is stored", () => {
    const credentials = getCredentials();
    expect(credentials.username).toBe("admin");
    expect(JSON.stringify(credentials)).not.toContain(`"${defaultAdminPassword}"`);
    expect(usesDefaultCredentials()).toBe(true);
    expect(verifyPassword(defaultAdminPassword)).toBe(true);
  });

  it("are saved as a salted hash, never as typed", () => {
    saveCredentials({ username: "manager", password: "s3cret-pass" });
    const record = storedRecord();
    expect(Object.keys(record)).toEqual([
      "username",
      "password_hash",
      "password_salt",
      "iterations",
    ]);
    expect(JSON.stringify(record)).not.toContain("s3cret-pass");
    expect(getCredentials()).toEqual(record);
    expect(verifyPassword("s3cret-pass")).toBe(true);
    expect(verifyPassword("s3cret-pas")).toBe(false);
    expect(usesDefaultCredentials()).toBe(false);
  });

  it("hash the same password under different salts", () => {
    saveCredentials({ username: "a", password: "same" });
    const first = storedRecord();
    saveCredentials({ username: "a", password: "same" });
    expect(storedRecord().password_hash).not.toBe(first.password_hash);
  });

  it.each([
    ["the default user name with the default password", "admin", defaultAdminPassword, true],
    ["the default user name with a new password", "admin", "new-password", false],
    ["another user name with the default password", "boss", defaultAdminPassword, false],
  ])("with %s count as default: %s", (_name, username, password, expected) => {
    saveCredentials({ username, password });
    expect(usesDefaultCredentials()).toBe(expected);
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
  ])("read as the defaults when the stored record is %s", (_name, text) => {
    writeValue(CREDENTIALS_KEY, text);
    expect(getCredentials().username).toBe("admin");
    expect(signIn("admin", defaultAdminPassword)).toBe(true);
  });
});

describe("signIn", () => {
  beforeEach(() => {
    saveCredentials({ username: "manager", password: "Open Sesame" });
  });

  it.each([
    ["the right texts", "manager", "Open Sesame", true],
    ["a user name in another case", "Manager", "Open Sesame", false],
    ["a password with a trailing space", "manager", "Open Sesame ", false],
    ["the default credentials once changed", "admin", defaultAdminPassword, false],
    ["an empty password", "manager", "", false],
  ])("with %s gives %s", (_name, username, password, expected) => {
    expect(signIn(username, password)).toBe(expected);
    expect(store.session.getItem(SESSION_KEY)).toBe(expected ? "1" : null);
    expect(store.local.getItem(TOKEN_KEY)).toBeNull();
  });

  it("without remember lasts as long as the window", () => {
    expect(signIn("manager", "Open Sesame")).toBe(true);
    expect(isSignedIn()).toBe(true);
    store.session.clear(); // the window closes
    expect(isSignedIn()).toBe(false);
  });

  it("with remember survives a new window for 24 hours, then the token is removed", () => {
    vi.useFakeTimers({ now: new Date("2025-03-14T10:00:00.000Z"), toFake: ["Date"] });
    expect(signIn("manager", "Open Sesame", true)).toBe(true);
    expect(JSON.parse(readValue(TOKEN_KEY)!)).toEqual({
      expires: Date.parse("2025-03-15T10:00:00.000Z"),
    });
    store.session.clear();
    vi.setSystemTime(new Date("2025-03-15T09:59:59.999Z"));
    expect(isSignedIn()).toBe(true);
    expect(store.session.getItem(SESSION_KEY)).toBe("1");
    store.session.clear();
    vi.setSystemTime(new Date("2025-03-15T10:00:00.000Z"));
    expect(isSignedIn()).toBe(false);
    expect(store.local.getItem(TOKEN_KEY)).toBeNull();
  });

  it.each([
    ["without expires", "{}"],
    ["unparsable", "not json"],
    ["holding a text", '"soon"'],
  ])("a token %s is removed", (_name, text) => {
    writeValue(TOKEN_KEY, text);
    expect(isSignedIn()).toBe(false);
    expect(store.local.getItem(TOKEN_KEY)).toBeNull();
  });

  it.each([
    [
      "another device's",
      () => store.local.setItem(TOKEN_KEY, "U2FsdGVkX1/7xfzAUDa3wiQIo9MDo4r+cR2T9Ih2Em8="),
    ],
    ["the empty text", () => writeValue(TOKEN_KEY, "")],
  ])("a token that reads as absent (%s) is left alone", (_name, storeToken) => {
    storeToken();
    const stored = store.local.getItem(TOKEN_KEY);
    expect(isSignedIn()).toBe(false);
    expect(store.local.getItem(TOKEN_KEY)).toBe(stored);
  });

  it("signOut removes the session flag and the token", () => {
    signIn("manager", "Open Sesame", true);
    signOut();
    expect(store.session.getItem(SESSION_KEY)).toBeNull();
    expect(store.local.getItem(TOKEN_KEY)).toBeNull();
    expect(isSignedIn()).toBe(false);
  });
});

describe("a record from before hashing", () => {
  beforeEach(() => {
    writeValue(CREDENTIALS_KEY, '{"username":"owner","password":"plain-old"}');
  });

  it("signs in and is rewritten as a hash at that sign-in", () => {
    expect(verifyPassword("plain-old")).toBe(true);
    expect(signIn("owner", "wrong")).toBe(false);
    expect(storedRecord()).toEqual({ username: "owner", password: "plain-old" });
    expect(signIn("owner", "plain-old")).toBe(true);
    const record = storedRecord();
    expect(record).not.toHaveProperty("password");
    expect(record.username).toBe("owner");
    expect(signIn("owner", "plain-old")).toBe(true);
  });

  it("is given out hashed by getCredentials, without storing it", () => {
    const credentials = getCredentials();
    expect(credentials).not.toHaveProperty("password");
    expect(credentials.password_hash).toMatch(/^[0-9a-f]{64}$/);
    expect(storedRecord()).toHaveProperty("password", "plain-old");
  });

  it.each([
    ["the default texts", '{"username":"admin","password":"' + defaultAdminPassword + '"}', true],
    ["other texts", '{"username":"admin","password":"12345678"}', false],
  ])("holding %s counts as default: %s", (_name, text, expected) => {
    writeValue(CREDENTIALS_KEY, text);
    expect(usesDefaultCredentials()).toBe(expected);
  });
});

describe("hostile sign-in texts", () => {
  it.each(hostileTexts)(
    "%s as user name and password is refused without a trace",
    (_name, text) => {
      saveCredentials({ username: "manager", password: "Open Sesame" });
      expect(signIn(text, text, true)).toBe(false);
      expect(verifyPassword(text)).toBe(false);
      expect(store.session.getItem(SESSION_KEY)).toBeNull();
      expect(store.local.getItem(TOKEN_KEY)).toBeNull();
    },
  );

  it.each(hostileTexts)(
    "%s as a new password is kept only as a hash that verifies",
    (_name, text) => {
      saveCredentials({ username: "manager", password: text });
      const record = storedRecord();
      expect(record).not.toHaveProperty("password");
      expect(Object.values(record)).not.toContain(text);
      expect(verifyPassword(text)).toBe(true);
    },
  );
});
