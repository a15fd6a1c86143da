#pragma once

// UTF-8 checks and the lossy conversions used wherever bytes from the disk or the
// system become text for the pages.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace duzov {

bool isValidUtf8(std::string_view bytes);

// The bytes as UTF-8 text, each maximal invalid sequence replaced by U+FFFD.
std::string toUtf8Lossy(std::string_view bytes);

// A path as UTF-8 text for the pages; parts that are not valid Unicode become U+FFFD.
std::string pathToText(const std::filesystem::path& path);

// A UTF-8 text from the pages as a path, unchanged otherwise.
std::filesystem::path pathFromText(std::string_view text);

// Unicode white space (the White_Space property) trimmed from both ends.
std::string_view trimWhitespace(std::string_view text);

// The pieces between runs of Unicode white space.
std::vector<std::string_view> splitWhitespace(std::string_view text);

// ASCII letters lowered, everything else unchanged.
std::string toLowerAscii(std::string_view text);

}  // namespace duzov
