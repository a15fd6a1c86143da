#pragma once

// Which record kinds a venue shares, and how a second body for one row is settled.

#include <string_view>
#include <vector>

namespace duzov {

enum class SyncPolicy {
  // Written once and never changed (tickets, commissions, expenses, voids, reprints, day
  // closes): a second, different body for the same id is kept aside for an admin, never
  // written over the first.
  appendOnly,
  // The venue's own settings (prices and style, the admin's sign-in, messaging): the body the
  // server took last wins on every counter.
  venueWide,
  // Kept by each counter alone: its daily serial counts, its day totals (worked out again from
  // the rows), its device identity, its sign-in token and the import marker.
  counterOnly,
};

SyncPolicy syncPolicy(std::string_view kind);

// The kinds a venue shares (append-only and venue-wide), in a fixed order.
std::vector<std::string_view> sharedKinds();

}  // namespace duzov
