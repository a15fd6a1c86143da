#!/usr/bin/env bash
# Runs the libFuzzer targets built in build-fuzz/fuzzers (make fuzz-build), from the repository's
# root folder; FUZZ_BUILD_DIR names another build of them (make test's unoptimised one).
#
#   run_fuzzers.sh fuzz SECONDS [TARGET...]  each target for SECONDS, one process at a time; the
#                                            corpus grows in build-fuzz/corpus/<target>, a crash
#                                            is kept in build-fuzz/artifacts
#   run_fuzzers.sh corpus [TARGET...]        each target once over every input of its corpus in
#                                            host/fuzz/corpus (the seeds and the kept crashes)
#
# Prints one line per target (executions, coverage) and the total; fails when a target crashed or
# a property did not hold. The targets' temporary folders go to FUZZ_TMPDIR (a memory file system
# where there is one: the record database syncs every write).
set -uo pipefail

mode=${1:?usage: run_fuzzers.sh fuzz SECONDS [TARGET...] | corpus [TARGET...]}
shift
seconds=0
if [ "$mode" = fuzz ]; then
  seconds=${1:?the fuzzing time per target, in seconds}
  shift
fi
build=${FUZZ_BUILD_DIR:-build-fuzz}
binaries=$build/fuzzers
seeds=host/fuzz/corpus
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for binary in "$binaries"/*_fuzzer; do targets+=("$(basename "$binary")"); done
fi
if [ ! -x "$binaries/${targets[0]}" ]; then
  echo "run_fuzzers: no fuzz targets in $binaries; build them with make fuzz-build" >&2
  exit 1
fi

export TMPDIR=${FUZZ_TMPDIR:-$( [ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo /tmp)}
mkdir -p "$build/logs" "$build/artifacts"

finalStat() { sed -n "s/^stat::$1: *//p" "$2" | tail -1; }

failed=0
total=0
printf '%-24s %12s %10s %8s %8s  %s\n' target executions exec/s cov ft result
for target in "${targets[@]}"; do
  log=$build/logs/$target.log
  if [ "$mode" = fuzz ]; then
    mkdir -p "$build/corpus/$target"
    "$binaries/$target" -max_total_time="$seconds" -timeout=60 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" \
      "$build/corpus/$target" "$seeds/$target" >"$log" 2>&1
  else
    "$binaries/$target" -timeout=60 -print_final_stats=1 "$seeds/$target"/* >"$log" 2>&1
  fi
  status=$?
  runs=$(finalStat number_of_executed_units "$log")
  rate=$(finalStat average_exec_per_sec "$log")
  coverage=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
  cov=$(echo "$coverage" | awk '{print $2}')
  ft=$(echo "$coverage" | awk '{print $4}')
  result=ok
  if [ $status -ne 0 ]; then
    failed=1
    result="FAILED: $(grep -m1 -E '==== property failed|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error' "$log") (see $log)"
  fi
  total=$((total + ${runs:-0}))
  printf '%-24s %12s %10s %8s %8s  %s\n' "$target" "${runs:-?}" "${rate:-?}" "${cov:--}" "${ft:--}" "$result"
done
printf '%-24s %12s\n' total "$total"
exit $failed
