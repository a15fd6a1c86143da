#!/usr/bin/env bash
# Whether a ticket costs more with years stored: Print → the print call and → printed in the
# real window with an empty store, 100,000 and 1,000,000 tickets, and the 1,000,000 just
# restored (the look for older rows running), the windows taking tickets in turn; medians and
# the ratio to empty. The stores are filled through the host's
# record_write (build/duzov-command-pipe); the 1,000,000 fill takes about 2.5 minutes.
# Smaller: DUZOV_BENCH_MILLION=200000 (and DUZOV_BENCH_SMALL, DUZOV_BENCH_PRINTS).
exec bash "$(dirname "$0")/../window-bench.sh" print-call
