#!/usr/bin/env bash
# The Reports tab in the real window with a year of 100,000 tickets: first paint of "This
# Year", the year's PDF and workbook built in the worker (time and peak memory), and Print
# at the counter while the PDF builds. The store is filled through the host's record_write
# (build/duzov-command-pipe). Smaller: DUZOV_BENCH_YEAR=20000.
set -euo pipefail
cd "$(dirname "$0")/../.."
for tool in build/zuvo-duzov build/duzov-command-pipe; do
  if [ ! -x "$tool" ]; then
    echo "reports-tab: $tool is missing; run make build first" >&2
    exit 1
  fi
done
out=$(mktemp)
log=$(mktemp)
trap 'rm -f "$out" "$log"' EXIT
started=$SECONDS
if ! (cd pages && DUZOV_WINDOW_BENCH=reportsTab DUZOV_BENCH_OUT="$out" \
  npx vitest run --config vitest.window.config.ts --reporter=dot >"$log" 2>&1); then
  cat "$out"
  echo "reports-tab: the benchmark failed; its output:" >&2
  tail -n 60 "$log" >&2
  exit 1
fi
cat "$out"
echo "reports-tab benchmark: $((SECONDS - started)) s in all"
