#pragma once

#include <filesystem>
#include <string_view>

#include "base/result.hpp"

namespace duzov {

// Replaces `target` with `bytes`. We write to a temporary file in the same folder, flush it
// to the disk and rename it over the target, so a crash, a power cut or a full disk in the
// middle leaves the previous file whole. The folder must exist. On failure the temporary
// file is removed and the error is the operating system's text.
Status writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The same for a secret: the file is readable and writable by the user's account alone from the
// moment it exists, whatever the file it replaces allowed.
Status writeOwnerOnlyFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// For the platform's writeFileAtomically:

// A fresh sibling of the target for the temporary file, unique in this process, its name led by
// a dot. Its name never ends in ".bak", so a temporary file left by a crash never shows up as a
// backup.
std::filesystem::path temporarySibling(const std::filesystem::path& target);

// How many temporary names to try before giving up.
inline constexpr int kTemporaryNameAttempts = 100;

// The file a write to `target` replaces: a link is written through, as an in-place write would
// do, so that the link itself stays.
std::filesystem::path writtenPath(const std::filesystem::path& target);

}  // namespace duzov
