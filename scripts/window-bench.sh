#!/usr/bin/env bash
# One benchmark of the real window, by its name in bench.d ("records", "ticket-printer"):
# the window suite runs with DUZOV_WINDOW_BENCH set to the name in camelCase, its figures
# are printed, and on failure the tail of its output. The stores are filled through the
# host's record_write, so both programs must be built (make bench builds them).
set -euo pipefail
name=${1:?usage: window-bench.sh NAME}
bench=$(sed -E 's/-(.)/\U\1/g' <<<"$name")
cd "$(dirname "$0")/.."
for tool in build/zuvo-duzov build/duzov-command-pipe; do
  if [ ! -x "$tool" ]; then
    echo "$name: $tool is missing; run make build first" >&2
    exit 1
  fi
done
# The figures, the run's log and a picture of any screen the run could not reach stay in
# build/bench/NAME after the run.
kept="$PWD/build/bench/$name"
rm -rf "$kept"
mkdir -p "$kept"
out="$kept/figures.txt"
log="$kept/vitest.log"
touch "$out"
started=$SECONDS
if ! (cd pages && DUZOV_WINDOW_BENCH=$bench DUZOV_BENCH_OUT="$out" DUZOV_BENCH_SCREENS="$kept" \
  npx vitest run --config vitest.window.config.ts --reporter=dot >"$log" 2>&1); then
  cat "$out"
  echo "$name: the benchmark failed after $((SECONDS - started)) s; the end of its log ($log):" >&2
  tail -n 60 "$log" >&2
  pictures=$(find "$kept" -name '*.png' | sort)
  if [ -n "$pictures" ]; then
    echo "$name: pictures of the screens it could not reach:" >&2
    echo "$pictures" >&2
  fi
  exit 1
fi
cat "$out"
echo "$name benchmark: $((SECONDS - started)) s in all"
