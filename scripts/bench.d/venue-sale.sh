#!/usr/bin/env bash
# Whether the venue's sync costs the sale anything: Print → the print call and → printed in
# the real window, a counter alone against a counter of a venue whose sync pushes each sale
# to a PostgreSQL server of the run's own, the windows taking tickets in turn; medians and
# the ratio to the counter alone. Fewer or more tickets: DUZOV_BENCH_PRINTS.
exec bash "$(dirname "$0")/../window-bench.sh" venue-sale
