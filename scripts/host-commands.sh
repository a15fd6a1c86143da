#!/usr/bin/env bash
# Writes the host's command table where the rest of the project names its commands: the pages'
# copy (pages/src/platform/hostCommandTable.ts, which the pages' typed host commands are checked
# against by `npm run typecheck`) and the names .clang-tidy lets keep their snake_case. Run it
# after changing host/core/bridge/command_table.cpp; the host's tests fail until both files match.
# It builds only the small tool that prints the table (build/duzov-command-list).
set -euo pipefail
cd "$(dirname "$0")/.."

[ -f build/CMakeCache.txt ] || cmake --preset default >/dev/null
cmake --build build --target duzov-command-list >/dev/null

pages=pages/src/platform/hostCommandTable.ts
build/duzov-command-list pages >"$pages.new"
mv "$pages.new" "$pages"

pattern=$(build/duzov-command-list tidy)
# The value is the line after the key FunctionIgnoredRegexp.
awk -v pattern="$pattern" '
  replace { sub(/value: .*/, "value: '\''" pattern "'\''"); replace = 0 }
  /key: readability-identifier-naming.FunctionIgnoredRegexp/ { replace = 1 }
  { print }
' .clang-tidy >.clang-tidy.new
mv .clang-tidy.new .clang-tidy

echo "host-commands: wrote $pages and the command names of .clang-tidy"
