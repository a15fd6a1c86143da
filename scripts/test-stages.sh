#!/usr/bin/env bash
# make test: runs each stage named on the command line as a make target, in order, and prints
# how long each took at its end and all of them at the close, so a slow stage shows at once.
# The first failing stage ends the run.
set -uo pipefail
cd "$(dirname "$0")/.."

started=$(date +%s)
report=()
for stage in "$@"; do
  begun=$(date +%s)
  make --no-print-directory "$stage"
  status=$?
  took=$(($(date +%s) - begun))
  report+=("$(printf '%-18s %5d s' "$stage" "$took")")
  echo "make test: stage $stage took ${took} s"
  if [ "$status" -ne 0 ]; then
    echo "make test: stage $stage failed (exit $status)"
    printf '  %s\n' "${report[@]}"
    exit "$status"
  fi
done
echo "make test: stage times"
printf '  %s\n' "${report[@]}"
echo "make test: total $(($(date +%s) - started)) s"
