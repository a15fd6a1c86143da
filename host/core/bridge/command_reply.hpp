#pragma once

// How a bridge command answers: exactly once, with its JSON value or an error text.

#include <functional>

#include "base/json.hpp"
#include "base/result.hpp"

namespace duzov {

using CommandReply = std::function<void(Result<json>)>;

}  // namespace duzov
