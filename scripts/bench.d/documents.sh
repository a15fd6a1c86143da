#!/usr/bin/env bash
# The host's report document (Cairo and Pango) with a month's (8,300) and a year's (100,000)
# ticket rows: time per document, pages, the rise in the process's peak memory, file size; then
# the sales report's parts on their own, opening the sealed rows and laying the opened tickets
# out from the sales plan with the visitors counted for its chart.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build -j "${JOBS:-2}" --target duzov_document_bench >/dev/null
./build/duzov_document_bench
