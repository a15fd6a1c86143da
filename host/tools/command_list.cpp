// duzov-command-list pages | tidy
//
// Writes the host's command table for the two places outside the host that must name its
// commands exactly: "pages" writes the pages' copy (pages/src/platform/hostCommandTable.ts), a
// TypeScript module whose one value is the JSON of commandListJson(), one command a line;
// "tidy" writes the FunctionIgnoredRegexp of .clang-tidy, which lets the command functions keep
// their commands' names. scripts/host-commands.sh runs it; the host's tests check both files.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string_view>

#include "bridge/command_table.hpp"

namespace {

constexpr std::string_view kPagesHead =
    "// The host's command table (host/core/bridge/command_table.cpp): each command's name,\n"
    "// the lane it runs on and its argument keys in call order. scripts/host-commands.sh writes\n"
    "// this file from the table; change the table and run the script, never this file.\n"
    "\n"
    "export const hostCommandTable = [\n";

// One command a line; no comma after the last, so the list between the brackets is plain JSON.
void writePagesModule() {
  std::cout << kPagesHead;
  std::string_view separator;
  for (const duzov::json& command : duzov::commandListJson()) {
    std::cout << separator << "  " << command.dump();
    separator = ",\n";
  }
  std::cout << "\n] as const;\n";
}

void writeTidyPattern() {
  std::cout << "^(";
  std::string_view separator;
  for (const std::string_view name : duzov::commandNames()) {
    std::cout << separator << name;
    separator = "|";
  }
  std::cout << ")$\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view what = argc == 2 ? argv[1] : "";
  if (what != "pages" && what != "tidy") {
    std::fputs("usage: duzov-command-list pages | tidy\n", stderr);
    return EXIT_FAILURE;
  }
  try {
    if (what == "pages") {
      writePagesModule();
    } else {
      writeTidyPattern();
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "duzov-command-list: %s\n", error.what());
    return EXIT_FAILURE;
  }
  return std::cout.good() ? EXIT_SUCCESS : EXIT_FAILURE;
}
