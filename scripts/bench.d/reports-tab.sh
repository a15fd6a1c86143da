#!/usr/bin/env bash
# The Reports tab in the real window with a year of 100,000 tickets: first paint of "This
# Year", the year's PDF (written by the host) and workbook (built in the worker), time and peak
# memory, a month's PDF, and Print at the counter while the year's PDF is written. The store is
# filled through the host's record_write (build/duzov-command-pipe). Smaller:
# DUZOV_BENCH_YEAR=20000.
exec bash "$(dirname "$0")/../window-bench.sh" reports-tab
