// The OpenSSL salted passphrase format ("openssl enc -aes-256-cbc -md md5 -salt -a -A"):
// Base64 of "Salted__", an 8-byte salt and the AES-256-CBC ciphertext, with key and
// IV from EVP_BytesToKey over MD5 with one iteration.

import { cbc } from "@noble/ciphers/aes.js";
import { md5 } from "@noble/hashes/legacy.js";
import { concatBytes, utf8ToBytes } from "@noble/hashes/utils.js";
import { base64ToBytes, bytesToBase64 } from "./base64";

const MAGIC = utf8ToBytes("Salted__");
const SALT_LENGTH = 8;
// A leading byte-order mark is part of the sealed text: dropping it would let
// "\ufeffZQ1:" pass for the tag.
const strictUtf8 = new TextDecoder("utf-8", { fatal: true, ignoreBOM: true });

function deriveKeyAndIv(passphrase: string, salt: Uint8Array): { key: Uint8Array; iv: Uint8Array } {
  const secret = concatBytes(utf8ToBytes(passphrase), salt);
  const blocks: Uint8Array[] = [];
  let previous = new Uint8Array(0);
  let length = 0;
  while (length < 48) {
    previous = md5(concatBytes(previous, secret));
    blocks.push(previous);
    length += previous.length;
  }
  const material = concatBytes(...blocks);
  return { key: material.subarray(0, 32), iv: material.subarray(32, 48) };
}

/** Encrypts text under a passphrase with a fresh random salt. */
export function sealWithPassphrase(text: string, passphrase: string): string {
  const salt = crypto.getRandomValues(new Uint8Array(SALT_LENGTH));
  const { key, iv } = deriveKeyAndIv(passphrase, salt);
  const ciphertext = cbc(key, iv).encrypt(utf8ToBytes(text));
  return bytesToBase64(concatBytes(MAGIC, salt, ciphertext));
}

/** The salt and ciphertext of a sealed text, or null when it is not the salted format. */
function unpack(sealed: string): { salt: Uint8Array; ciphertext: Uint8Array } | null {
  const bytes = base64ToBytes(sealed);
  if (!bytes || bytes.length < MAGIC.length + SALT_LENGTH + 16) return null;
  for (let i = 0; i < MAGIC.length; i++) if (bytes[i] !== MAGIC[i]) return null;
  const ciphertext = bytes.subarray(MAGIC.length + SALT_LENGTH);
  if (ciphertext.length % 16 !== 0) return null;
  return { salt: bytes.subarray(MAGIC.length, MAGIC.length + SALT_LENGTH), ciphertext };
}

/**
 * The text sealed under the passphrase, or null when the input is not the salted
 * format, the padding is wrong (usually a wrong passphrase) or the bytes are not UTF-8.
 */
export function openWithPassphrase(sealed: string, passphrase: string): string | null {
  const packed = unpack(sealed);
  if (!packed) return null;
  const { key, iv } = deriveKeyAndIv(passphrase, packed.salt);
  try {
    return strictUtf8.decode(cbc(key, iv).decrypt(packed.ciphertext));
  } catch {
    return null;
  }
}

/**
 * The same as openWithPassphrase, with the AES step done by the platform's Web Crypto:
 * a report opens a hundred thousand records, and native AES takes a fraction of the
 * time the script's own does. The answers are the same, null included.
 */
export async function openWithPassphraseNatively(
  sealed: string,
  passphrase: string,
  subtle: SubtleCrypto,
): Promise<string | null> {
  const packed = unpack(sealed);
  if (!packed) return null;
  const { key, iv } = deriveKeyAndIv(passphrase, packed.salt);
  // Every array here is over a plain ArrayBuffer (none is shared), as Web Crypto wants.
  const plainBuffer = (bytes: Uint8Array) => bytes as Uint8Array<ArrayBuffer>;
  try {
    const aesKey = await subtle.importKey("raw", plainBuffer(key), "AES-CBC", false, ["decrypt"]);
    const plain = await subtle.decrypt(
      { name: "AES-CBC", iv: plainBuffer(iv) },
      aesKey,
      plainBuffer(packed.ciphertext),
    );
    return strictUtf8.decode(plain);
  } catch {
    return null;
  }
}
