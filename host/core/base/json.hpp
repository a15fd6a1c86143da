#pragma once

// The host's one JSON type. Its objects keep their members in the order they were made or read,
// so a reply or a file shows its members in the order the code lists them, not sorted.

#include <nlohmann/json.hpp>

namespace duzov {

using json = nlohmann::ordered_json;

}  // namespace duzov
