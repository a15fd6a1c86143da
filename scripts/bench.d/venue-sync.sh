#!/usr/bin/env bash
# The venue's sync on loopback, with a PostgreSQL server of the benchmark's own: a sale on one
# counter to its row on another (median, 95th percentile), and a counter joining a venue of
# 1,000,000 rows (time to its complete copy; its sales meanwhile). The fill and the copy take
# a few minutes; smaller: DUZOV_BENCH_VENUE_ROWS=100000 (and DUZOV_BENCH_SALES).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build -j "${JOBS:-2}" --target duzov_venue_bench >/dev/null
./build/duzov_venue_bench
