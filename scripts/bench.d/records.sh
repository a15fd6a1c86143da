#!/usr/bin/env bash
# The record database's figures in the real window: Print with 100,000 and 1,000,000
# tickets stored, today's summary and a year's tickets read in the page, cold start with
# 1,000,000 stored against an empty store, bytes per ticket on the disk. The stores are
# filled through the host's record_write (build/duzov-command-pipe); about 5 minutes.
# Smaller: DUZOV_BENCH_MILLION=200000 (and DUZOV_BENCH_SMALL, _PRINTS, _STARTS).
set -euo pipefail
cd "$(dirname "$0")/../.."
for tool in build/zuvo-duzov build/duzov-command-pipe; do
  if [ ! -x "$tool" ]; then
    echo "records: $tool is missing; run make build first" >&2
    exit 1
  fi
done
out=$(mktemp)
log=$(mktemp)
trap 'rm -f "$out" "$log"' EXIT
started=$SECONDS
if ! (cd pages && DUZOV_WINDOW_BENCH=records DUZOV_BENCH_OUT="$out" \
  npx vitest run --config vitest.window.config.ts --reporter=dot >"$log" 2>&1); then
  cat "$out"
  echo "records: the benchmark failed; its output:" >&2
  tail -n 60 "$log" >&2
  exit 1
fi
cat "$out"
echo "records benchmark: $((SECONDS - started)) s in all"
