#!/usr/bin/env bash
# The ticket printer in the real window: from pressing Print in the confirmation to the
# ticket's PDF written by GTK's "Print to File" printer, median over 20 tickets.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ ! -x build/zuvo-duzov ]; then
  echo "ticket-print: build/zuvo-duzov is missing; run make build first" >&2
  exit 1
fi
out=$(mktemp)
log=$(mktemp)
trap 'rm -f "$out" "$log"' EXIT
if ! (cd pages && DUZOV_WINDOW_BENCH=ticketPrinter DUZOV_BENCH_OUT="$out" \
  npx vitest run --config vitest.window.config.ts --reporter=dot >"$log" 2>&1); then
  cat "$out"
  echo "ticket-print: the benchmark failed; its output:" >&2
  tail -n 60 "$log" >&2
  exit 1
fi
cat "$out"
