#pragma once

// A secret kept on one line of a file that only the account can read: the data key or the venue
// server's password where no keyring service runs. `what` names the file in errors ("the data
// key file").

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace duzov {

// The line without its line end; none when the file is absent.
Result<std::optional<std::string>> readSecretLine(const std::filesystem::path& file,
                                                  std::string_view what);
// Makes the folder when needed and replaces the file whole, readable by the account alone.
Status writeSecretLine(const std::filesystem::path& file, const std::string& line,
                       std::string_view what);

}  // namespace duzov
