#pragma once

// Whole-file reads and removal with the operating system's error texts.

#include <filesystem>
#include <optional>
#include <string>

#include "base/result.hpp"

namespace duzov {

// True when something (a file, a folder) exists at the path, following links; false when
// it does not or cannot be told.
bool existsAt(const std::filesystem::path& path);

// The whole file's bytes.
Result<std::string> readFileBytes(const std::filesystem::path& path);

// The whole file as UTF-8 text; none when nothing exists at the path. A file that is not
// valid UTF-8 fails with "stream did not contain valid UTF-8".
Result<std::optional<std::string>> readTextFileIfExists(const std::filesystem::path& path);

// Creates the folder and every missing parent folder.
Status createFolders(const std::filesystem::path& folder);

// Removes a file; a folder at the path is an error, not removed.
Status removeFile(const std::filesystem::path& path);

// Renames a file within its volume, replacing what is at `to`; the error names both files.
Status renameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Makes the folder's entries (a rename into it) durable; a failure is ignored.
void syncFolder(const std::filesystem::path& folder);

inline constexpr const char* kInvalidUtf8Message = "stream did not contain valid UTF-8";

}  // namespace duzov
