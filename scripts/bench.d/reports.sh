#!/usr/bin/env bash
# The report documents' figures: the ticket sales report of a year with 100,000
# tickets as the page a browser prints and as XLSX (median build time, peak heap, document size).
set -euo pipefail
cd "$(dirname "$0")/../../pages"
VITE_CONFIG_NATIVE_IGNORE_WARNING=true TZ="${TZ:-Asia/Kolkata}" npx vitest run --config vitest.bench.config.ts --project reports --silent=false
