#include "venue/sync_kinds.hpp"

#include <array>

namespace duzov {

namespace {

constexpr std::array<std::string_view, 7> kAppendOnlyKinds{
    "transaction", "commission", "expense", "ticket_void", "reprint", "day_close", "day_reopen"};
constexpr std::array<std::string_view, 3> kVenueWideKinds{"settings", "credentials", "messaging"};

}  // namespace

SyncPolicy syncPolicy(std::string_view kind) {
  for (const std::string_view shared : kAppendOnlyKinds) {
    if (kind == shared) return SyncPolicy::appendOnly;
  }
  for (const std::string_view shared : kVenueWideKinds) {
    if (kind == shared) return SyncPolicy::venueWide;
  }
  // A kind a later version adds stays on its counter until this list names it, so nothing
  // unknown is spread over the venue.
  return SyncPolicy::counterOnly;
}

std::vector<std::string_view> sharedKinds() {
  std::vector<std::string_view> kinds(kAppendOnlyKinds.begin(), kAppendOnlyKinds.end());
  kinds.insert(kinds.end(), kVenueWideKinds.begin(), kVenueWideKinds.end());
  return kinds;
}

}  // namespace duzov
