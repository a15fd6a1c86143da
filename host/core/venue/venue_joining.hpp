#pragma once

// A counter's records as it joins a venue, on the database thread: a counter with sales of its
// own is refused (two sets of books would mix), and one without takes the venue's key and
// membership, letting go of what it sealed under its own key.

#include "base/result.hpp"
#include "keys/data_key.hpp"
#include "venue/venue_settings.hpp"

namespace duzov {

class ActiveDatabase;
class RecordDatabase;

// An error saying why and what to do when the counter holds tickets, commissions, expenses or
// other append-only rows of its own.
Status refuseHeldSales(RecordDatabase& records);

// The counter's outbox (empty: it takes the venue's rows) and kept settings, its rows sealed
// under its own key dropped (its settings and sign-in, which the venue's replace), and the
// venue's key kept as its data key.
Status takeVenueRecords(ActiveDatabase& active, RecordDatabase& records,
                        const VenueSettings& settings, const DataKey& key);

}  // namespace duzov
