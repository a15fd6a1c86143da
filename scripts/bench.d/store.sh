#!/usr/bin/env bash
# The record store's figures: ticket time by list size, mirror flush, backup
# document, and tickets that fit into a 5 MB local storage.
set -euo pipefail
cd "$(dirname "$0")/../../pages"
VITE_CONFIG_NATIVE_IGNORE_WARNING=true npx vitest run --config bench/vitest.config.ts
