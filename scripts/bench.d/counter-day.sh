#!/usr/bin/env bash
# The counter's day in the real window: with 2,000 tickets, 200 commissions and 200
# expenses of today stored, the time from a ticket's commit to the day summary showing it.
# The day is filled through the host's record_write (build/duzov-command-pipe); about a minute.
exec bash "$(dirname "$0")/../window-bench.sh" counter-day
