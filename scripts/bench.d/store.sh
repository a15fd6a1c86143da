#!/usr/bin/env bash
# The record store's figures over browser rows (fake-indexeddb): one ticket with many
# stored, one day and all days read, a backup document, the one-time import.
set -euo pipefail
cd "$(dirname "$0")/../../pages"
VITE_CONFIG_NATIVE_IGNORE_WARNING=true npx vitest run --config vitest.bench.config.ts --project store
