#!/usr/bin/env bash
# The record database's figures in the real window: Print with 100,000 and 1,000,000
# tickets stored, today's summary and a year's tickets read in the page, cold start with
# 1,000,000 stored against an empty store, bytes per ticket on the disk. The stores are
# filled through the host's record_write (build/duzov-command-pipe); about 5 minutes.
# Smaller: DUZOV_BENCH_MILLION=200000 (and DUZOV_BENCH_SMALL, _PRINTS, _STARTS).
exec bash "$(dirname "$0")/../window-bench.sh" records
