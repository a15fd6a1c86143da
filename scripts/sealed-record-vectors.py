#!/usr/bin/env python3
"""Writes the known-answer vectors of sealed records, made by an implementation independent of
ours (Python's `cryptography`, Debian's python3-cryptography), for the host's and the pages'
tests: pages/src/testing/sealed-record-vectors.json. The nonces are fixed here only so the file
stays the same from run to run; the program draws a fresh one for every seal."""

import base64
import json
import pathlib

from cryptography.hazmat.primitives.ciphers.aead import AESGCM

CASES = [
    ("00" * 32, "00" * 12, "transaction", "20250314-ZUVO-001",
     '{"id":"20250314-ZUVO-001","total":250,"members":2}'),
    ("".join(f"{i:02x}" for i in range(32)), "0102030405060708090a0b0c", "commission", "c-17",
     '{"name":"रमेश कुमार","amount":120.5}'),
    ("ff" * 32, "ffffffffffffffffffffffff", "expense", "e-1", ""),
    ("a5" * 32, "5a" * 12, "venue_key", "check", "ಹಾಲು ₹ " * 40),
]


def main() -> None:
    vectors = []
    for key_hex, nonce_hex, kind, row_id, plaintext in CASES:
        key, nonce = bytes.fromhex(key_hex), bytes.fromhex(nonce_hex)
        context = kind.encode() + b"\0" + row_id.encode()
        sealed = nonce + AESGCM(key).encrypt(nonce, plaintext.encode(), context)
        vectors.append({
            "key": base64.b64encode(key).decode(),
            "kind": kind,
            "id": row_id,
            "plaintext": plaintext,
            "sealed": "ZK1:" + base64.b64encode(sealed).decode(),
        })
    target = pathlib.Path(__file__).resolve().parent.parent / "pages/src/testing/sealed-record-vectors.json"
    target.write_text(json.dumps(vectors, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")
    print(f"wrote {len(vectors)} vectors to {target}")


if __name__ == "__main__":
    main()
