// The administrator's credentials and sign-in state. The password is kept as a
// salted PBKDF2-SHA256 hash; a record from before hashing ({username, password})
// still signs in and is rewritten as a hash on its first successful sign-in.

import { pbkdf2 } from "@noble/hashes/pbkdf2.js";
import { sha256 } from "@noble/hashes/sha2.js";
import { bytesToHex, hexToBytes } from "@noble/hashes/utils.js";
import { scheduleMirror } from "./mirror";
import { defaultAdminPassword } from "./secrets";
import { localArea, sessionArea } from "./storage";
import type { AdminToken, Credentials, NewCredentials } from "./types";
import { readValue, writeValue } from "./values";

export const CREDENTIALS_KEY = "zq_admin_auth";
export const TOKEN_KEY = "zq_admin_token";
export const SESSION_KEY = "zq_admin_session";
export const DEFAULT_USERNAME = "admin";
/** About 40 ms per check on the counter machines. */
export const PASSWORD_ITERATIONS = 50_000;
const MAX_ITERATIONS = 1_000_000;
const TOKEN_LIFETIME_MS = 86_400_000;

/** A stored record: hashed, or plain from before hashing. */
type StoredCredentials = Credentials | NewCredentials;

function hashPassword(password: string, salt: Uint8Array, iterations: number): string {
  return bytesToHex(pbkdf2(sha256, password, salt, { c: iterations, dkLen: 32 }));
}

/** Credentials with the password hashed under a fresh salt. */
export function hashCredentials({ username, password }: NewCredentials): Credentials {
  const salt = crypto.getRandomValues(new Uint8Array(16));
  return {
    username,
    password_hash: hashPassword(password, salt, PASSWORD_ITERATIONS),
    password_salt: bytesToHex(salt),
    iterations: PASSWORD_ITERATIONS,
  };
}

function isHashed(value: Record<string, unknown>): value is Record<string, unknown> & Credentials {
  return (
    typeof value.username === "string" &&
    typeof value.password_hash === "string" &&
    /^[0-9a-f]{64}$/.test(value.password_hash) &&
    typeof value.password_salt === "string" &&
    /^(?:[0-9a-f]{2}){8,}$/.test(value.password_salt) &&
    Number.isInteger(value.iterations) &&
    (value.iterations as number) > 0 &&
    (value.iterations as number) <= MAX_ITERATIONS
  );
}

/** A credentials object in either form, as found in storage or a backup; null when neither. */
export function parseCredentials(value: unknown): StoredCredentials | null {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return null;
  const record = value as Record<string, unknown>;
  if (isHashed(record)) {
    const { username, password_hash, password_salt, iterations } = record;
    return { username, password_hash, password_salt, iterations };
  }
  if (typeof record.username === "string" && typeof record.password === "string") {
    return { username: record.username, password: record.password };
  }
  return null;
}

function readStoredCredentials(): StoredCredentials | null {
  const text = readValue(CREDENTIALS_KEY);
  if (text === null) return null;
  try {
    return parseCredentials(JSON.parse(text));
  } catch {
    return null;
  }
}

function matches(stored: StoredCredentials | null, password: string): boolean {
  if (stored === null) return password === defaultAdminPassword;
  if ("password" in stored) return stored.password === password;
  const computed = hashPassword(password, hexToBytes(stored.password_salt), stored.iterations);
  let difference = 0;
  for (let i = 0; i < computed.length; i++) {
    difference |= computed.charCodeAt(i) ^ stored.password_hash.charCodeAt(i);
  }
  return difference === 0;
}

let defaultCredentialsHashed: Credentials | undefined;

/** The credentials in force, always in hashed form (the defaults when none are stored). */
export function getCredentials(): Credentials {
  const stored = readStoredCredentials();
  if (stored === null) {
    defaultCredentialsHashed ??= hashCredentials({
      username: DEFAULT_USERNAME,
      password: defaultAdminPassword,
    });
    return { ...defaultCredentialsHashed };
  }
  return "password" in stored ? hashCredentials(stored) : stored;
}

/** Stores new credentials; the password is hashed here and never kept as typed. */
export function saveCredentials(credentials: NewCredentials): void {
  if (typeof credentials.username !== "string" || typeof credentials.password !== "string") {
    throw new TypeError("saveCredentials needs a username and a password, both texts");
  }
  writeValue(CREDENTIALS_KEY, JSON.stringify(hashCredentials(credentials)));
}

/** True when the password is the one in force (for the credentials form's current-password check). */
export function verifyPassword(password: string): boolean {
  return matches(readStoredCredentials(), password);
}

/** Exact comparison of both texts; on success sets the session flag and, when asked, a 24-hour token. */
export function signIn(username: string, password: string, remember = false): boolean {
  const stored = readStoredCredentials();
  const expectedUsername = stored?.username ?? DEFAULT_USERNAME;
  if (username !== expectedUsername || !matches(stored, password)) return false;
  if (stored !== null && "password" in stored) {
    try {
      writeValue(CREDENTIALS_KEY, JSON.stringify(hashCredentials(stored)));
    } catch (error) {
      console.warn(
        "The password could not be stored as a hash yet; it will be at the next sign-in:",
        error,
      );
    }
  }
  sessionArea().setItem(SESSION_KEY, "1");
  if (remember) {
    const token: AdminToken = { expires: Date.now() + TOKEN_LIFETIME_MS };
    writeValue(TOKEN_KEY, JSON.stringify(token));
  }
  return true;
}

export function isSignedIn(): boolean {
  if (sessionArea().getItem(SESSION_KEY) === "1") return true;
  const text = readValue(TOKEN_KEY);
  if (!text) return false;
  let expires: unknown;
  try {
    expires = (JSON.parse(text) as Partial<AdminToken> | null)?.expires;
  } catch {
    expires = undefined;
  }
  if (typeof expires === "number" && expires > Date.now()) {
    sessionArea().setItem(SESSION_KEY, "1");
    return true;
  }
  localArea().removeItem(TOKEN_KEY);
  scheduleMirror();
  return false;
}

export function signOut(): void {
  sessionArea().removeItem(SESSION_KEY);
  localArea().removeItem(TOKEN_KEY);
  scheduleMirror();
}

/** True while the default user name and password are in force. */
export function usesDefaultCredentials(): boolean {
  const stored = readStoredCredentials();
  if (stored === null) return true;
  return stored.username === DEFAULT_USERNAME && matches(stored, defaultAdminPassword);
}
