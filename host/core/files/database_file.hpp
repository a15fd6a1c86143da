#pragma once

// The database file "morvane-data.enc" in the database folder: one text written and read whole.

#include <string>
#include <string_view>

#include "base/json.hpp"
#include "base/result.hpp"
#include "bridge/platform.hpp"

namespace duzov {

inline constexpr std::string_view kDatabaseFileName = "morvane-data.enc";

Result<json> save_db(const HostContext& context, const std::string& data);

// The file's text, or null when there is no database file yet.
Result<json> load_db(const HostContext& context);

}  // namespace duzov
