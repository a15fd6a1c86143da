#!/usr/bin/env bash
# An upgrade in the real window: 1,000,000 older-format tickets sealed again under the data key
# in the background, the time it takes and the counter's Print while it goes on, against after.
# About 15 minutes. Smaller: DUZOV_BENCH_OLDER=100000.
exec bash "$(dirname "$0")/../window-bench.sh" older-rows
