#pragma once

// The start-up step that brings the database and identifier files over from the two places
// older versions kept them. It only copies: it never replaces a file in the database folder
// and never changes anything in an old place.

#include <filesystem>

#include "bridge/platform.hpp"

namespace duzov {

// Never fails; every error leaves the database folder without that file.
void migrateLegacyData(const HostContext& context);

void copyLegacyFiles(const std::filesystem::path& oldFolder,
                     const std::filesystem::path& newFolder);

// Equal component by component: "a/b/" and "a//b" are the same folder as "a/b".
bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b);

inline constexpr const char* kLegacyDocumentsFolderName = "Morvane";

}  // namespace duzov
