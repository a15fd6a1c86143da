#pragma once

// The venue's bridge commands.

#include "base/json.hpp"
#include "base/result.hpp"
#include "bridge/platform.hpp"

namespace duzov {

// {"state": "alone"} for a counter in no venue, else the sync worker's status
// (VenueStatusBoard::toJson).
Result<json> venue_status(const HostContext& context);

}  // namespace duzov
