#pragma once

// The venue a counter belongs to, kept in its own record database beside its outbox
// (venue_state, counter_ledger.hpp): the server's address, port, database and user and the
// counter's code, never the password (venue_password_store.hpp keeps that). Kept there rather
// than in a file of its own because the membership and the outbox are one thing: a database
// opened from another folder, or restored, carries the membership its outbox belongs to, and a
// database that never joined starts no worker.

#include <filesystem>
#include <optional>

#include "base/result.hpp"
#include "venue/venue_settings.hpp"

namespace duzov {

// The counter's venue (with an empty password), or none for a counter alone.
Result<std::optional<VenueSettings>> readMembership(const std::filesystem::path& databaseFile);

// Makes the counter's outbox (queuing the shared rows it holds when `shareHeldRows`) and keeps
// `settings` without the password.
Status keepMembership(const std::filesystem::path& databaseFile, const VenueSettings& settings,
                      bool shareHeldRows);

// Leaves the venue: the outbox, its triggers and the kept settings go; every record stays.
Status endMembership(const std::filesystem::path& databaseFile);

}  // namespace duzov
