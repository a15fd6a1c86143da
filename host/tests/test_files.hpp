#pragma once

// What the host's tests read back: JSON files shared with the pages' tests, and the output of
// the tools that check the documents (poppler-utils' pdftotext and pdffonts, which setup
// installs).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "base/json.hpp"

namespace duzov::testing {

inline json readJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

// What a command printed on its standard output.
inline std::string toolOutput(const std::string& command) {
  std::unique_ptr<FILE, decltype(&pclose)> tool(popen(command.c_str(), "r"), &pclose);
  if (!tool) return {};
  std::string out;
  char buffer[4096];
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, tool.get())) > 0) out.append(buffer, read);
  return out;
}

// The PDF's text laid out as on the page; one page of it when `page` is given.
inline std::string pdfText(const std::filesystem::path& file, int page = 0) {
  const std::string pages =
      page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
  return toolOutput("pdftotext -enc UTF-8" + pages + " '" + file.string() + "' - 2>&1");
}

// The PDF's text in the order it was drawn.
inline std::string pdfRawText(const std::filesystem::path& file) {
  return toolOutput("pdftotext -raw -enc UTF-8 '" + file.string() + "' - 2>&1");
}

}  // namespace duzov::testing
