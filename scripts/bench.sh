#!/usr/bin/env bash
# Benchmarks: figures for speed and memory, printed, never asserted. One that fails says so
# and the others still run; the run then ends with the names of those that failed.
set -euo pipefail
cd "$(dirname "$0")/.."
failed=()
for b in scripts/bench.d/*.sh; do
  [ -e "$b" ] || continue
  echo "== $b"
  bash "$b" || failed+=("$b")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "bench: these benchmarks failed (see above): ${failed[*]}" >&2
  exit 1
fi
