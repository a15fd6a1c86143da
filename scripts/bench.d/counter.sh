#!/usr/bin/env bash
# The counter's Print: time to the print call with 10,000 tickets stored, in Chromium.
set -euo pipefail
cd "$(dirname "$0")/../../pages"
VITE_CONFIG_NATIVE_IGNORE_WARNING=true npx vitest run --config vitest.bench.config.ts --project counter --silent=false
