#!/usr/bin/env bash
# A year's tickets opened for a report in the real window, 100,000 stored: the rows as the
# report's worker gets them (opened by the host) against opening the sealed rows in the page,
# and the year's read for the Reports tab. About 2 minutes. Smaller: DUZOV_BENCH_YEAR=20000.
exec bash "$(dirname "$0")/../window-bench.sh" report-rows
