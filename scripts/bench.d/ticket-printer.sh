#!/usr/bin/env bash
# The ticket printer in the real window: from pressing Print in the confirmation to the
# ticket's PDF written by GTK's "Print to File" printer, median over 20 tickets.
exec bash "$(dirname "$0")/../window-bench.sh" ticket-printer
