// The administrator's credentials and sign-in state. The password is kept as a
// salted PBKDF2-SHA256 hash; a record from before hashing ({username, password})
// still signs in and is rewritten as a hash on its first successful sign-in.

import { pbkdf2 } from "@noble/hashes/pbkdf2.js";
import { sha256 } from "@noble/hashes/sha2.js";
import { bytesToHex, hexToBytes } from "@noble/hashes/utils.js";
import { readRecordJson, readRecordText, sealedPut, writeBatch } from "./recordIo";
import { defaultAdminPassword } from "./secrets";
import { sessionArea } from "./storage";
import type { AdminToken, Credentials, NewCredentials } from "./types";

/** The id of the credentials row and of the token row. */
export const ADMIN_ID = "admin";
export const SESSION_KEY = "zq_admin_session";
export const DEFAULT_USERNAME = "admin";
/** About 40 ms per check on the counter machines. */
export const PASSWORD_ITERATIONS = 50_000;
const MAX_ITERATIONS = 1_000_000;
const TOKEN_LIFETIME_MS = 86_400_000;

/** A stored record: hashed, or plain from before hashing. */
export type StoredCredentials = Credentials | NewCredentials;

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

async function readStoredCredentials(): Promise<StoredCredentials | null> {
  return parseCredentials(await readRecordJson("credentials", ADMIN_ID));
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
export async function getCredentials(): Promise<Credentials> {
  const stored = await readStoredCredentials();
  if (stored === null) {
    defaultCredentialsHashed ??= hashCredentials({
      username: DEFAULT_USERNAME,
      password: defaultAdminPassword,
    });
    return { ...defaultCredentialsHashed };
  }
  return "password" in stored ? hashCredentials(stored) : stored;
}

async function writeCredentials(credentials: Credentials): Promise<void> {
  return writeBatch("credentials", [
    await sealedPut("credentials", ADMIN_ID, JSON.stringify(credentials)),
  ]);
}

/** Stores new credentials; the password is hashed here and never kept as typed. */
export async function saveCredentials(credentials: NewCredentials): Promise<void> {
  if (typeof credentials.username !== "string" || typeof credentials.password !== "string") {
    throw new TypeError("saveCredentials needs a username and a password, both texts");
  }
  await writeCredentials(hashCredentials(credentials));
}

/** True when the password is the one in force (for the credentials form's current-password check). */
export async function verifyPassword(password: string): Promise<boolean> {
  return matches(await readStoredCredentials(), password);
}

/** Exact comparison of both texts; on success sets the session flag and, when asked, a 24-hour token. */
export async function signIn(
  username: string,
  password: string,
  remember = false,
): Promise<boolean> {
  const stored = await readStoredCredentials();
  const expectedUsername = stored?.username ?? DEFAULT_USERNAME;
  if (username !== expectedUsername || !matches(stored, password)) return false;
  if (stored !== null && "password" in stored) {
    try {
      await writeCredentials(hashCredentials(stored));
    } catch (error) {
      console.warn(
        "The password could not be stored as a hash yet; it will be at the next sign-in:",
        error,
      );
    }
  }
  if (remember) {
    const token: AdminToken = { expires: Date.now() + TOKEN_LIFETIME_MS };
    await writeBatch("token", [await sealedPut("token", ADMIN_ID, JSON.stringify(token))]);
  }
  sessionArea().setItem(SESSION_KEY, "1");
  return true;
}

const NO_TOKEN = Symbol("no readable token");

async function tokenExpiry(): Promise<unknown> {
  const text = await readRecordText("token", ADMIN_ID);
  if (!text) return NO_TOKEN;
  try {
    return (JSON.parse(text) as Partial<AdminToken> | null)?.expires;
  } catch {
    return undefined;
  }
}

function removeToken(): Promise<void> {
  return writeBatch("token", [{ op: "delete", kind: "token", id: ADMIN_ID }]);
}

export async function isSignedIn(): Promise<boolean> {
  if (sessionArea().getItem(SESSION_KEY) === "1") return true;
  const expires = await tokenExpiry();
  // A token that opens under no passphrase here, or an empty one, reads as absent and stays.
  if (expires === NO_TOKEN) return false;
  if (typeof expires === "number" && expires > Date.now()) {
    sessionArea().setItem(SESSION_KEY, "1");
    return true;
  }
  try {
    await removeToken();
  } catch (error) {
    console.warn(
      "The expired sign-in token could not be removed; it is tried again next time:",
      error,
    );
  }
  return false;
}

export async function signOut(): Promise<void> {
  sessionArea().removeItem(SESSION_KEY);
  await removeToken();
}

/** True while the default user name and password are in force. */
export async function usesDefaultCredentials(): Promise<boolean> {
  const stored = await readStoredCredentials();
  if (stored === null) return true;
  return stored.username === DEFAULT_USERNAME && matches(stored, defaultAdminPassword);
}
