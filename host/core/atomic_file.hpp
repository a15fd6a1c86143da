#pragma once

#include <filesystem>
#include <string_view>

#include "result.hpp"

namespace duzov {

// Replaces `target` with `bytes`. We write to a temporary file in the same folder, flush it
// to the disk and rename it over the target, so a crash, a power cut or a full disk in the
// middle leaves the previous file whole. The folder must exist. On failure the temporary
// file is removed and the error is the operating system's text.
Status writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace duzov
