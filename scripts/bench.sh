#!/usr/bin/env bash
# Benchmarks: figures for speed and memory, printed, never asserted.
set -euo pipefail
cd "$(dirname "$0")/.."
for b in scripts/bench.d/*.sh; do
  [ -e "$b" ] || continue
  echo "== $b"
  bash "$b"
done
