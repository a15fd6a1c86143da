#pragma once

// Opening the venue server for a person at Admin, Counters: libpq's failures told as what to
// do about them (a refused password, a server out of reach), never with the password.

#include <memory>

#include "base/result.hpp"
#include "venue/pg_connection.hpp"
#include "venue/venue_settings.hpp"

namespace duzov {

Result<std::unique_ptr<PgConnection>> openVenueServer(const VenueSettings& settings,
                                                      int timeoutSeconds);

// What is missing or wrong in the typed settings; "" when they will do.
std::string venueSettingsProblem(const VenueSettings& settings);

}  // namespace duzov
