#!/usr/bin/env bash
# The counter's day in the real window: with 2,000 tickets, 200 commissions and 200
# expenses of today stored, the time from a ticket's commit to the day summary showing it.
# The day is filled through the host's record_write (build/duzov-command-pipe); about a minute.
set -euo pipefail
cd "$(dirname "$0")/../.."
for tool in build/zuvo-duzov build/duzov-command-pipe; do
  if [ ! -x "$tool" ]; then
    echo "counter-day: $tool is missing; run make build first" >&2
    exit 1
  fi
done
out=$(mktemp)
log=$(mktemp)
trap 'rm -f "$out" "$log"' EXIT
if ! (cd pages && DUZOV_WINDOW_BENCH=counterDay DUZOV_BENCH_OUT="$out" \
  npx vitest run --config vitest.window.config.ts --reporter=dot >"$log" 2>&1); then
  cat "$out"
  echo "counter-day: the benchmark failed; its output:" >&2
  tail -n 60 "$log" >&2
  exit 1
fi
cat "$out"
