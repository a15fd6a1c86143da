#!/usr/bin/env bash
# The desktop window's figures: cold start, peak memory of the UI process and the
# bridge's round trip, measured on build/zuvo-duzov under the harness's own Xvfb.
exec bash "$(dirname "$0")/../window-bench.sh" window
