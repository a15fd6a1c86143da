#!/usr/bin/env bash
# The desktop window's figures: cold start, peak memory of the UI process and the
# bridge's round trip, measured on build/zuvo-duzov under the harness's own Xvfb.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ ! -x build/zuvo-duzov ]; then
  echo "window: build/zuvo-duzov is missing; run make build first" >&2
  exit 1
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
(cd pages && DUZOV_WINDOW_BENCH=window DUZOV_BENCH_OUT="$out" \
  npx vitest run --config vitest.window.config.ts --reporter=dot >/dev/null)
cat "$out"
