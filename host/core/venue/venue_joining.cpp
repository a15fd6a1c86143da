#include "venue/venue_joining.hpp"

#include <string>

#include "keys/data_key_keeper.hpp"
#include "keys/sealed_record.hpp"
#include "records/active_database.hpp"
#include "records/record_database.hpp"
#include "venue/sync_kinds.hpp"
#include "venue/venue_membership.hpp"

namespace duzov {

namespace {

std::string appendOnlyKindList() {
  std::string list;
  for (const std::string_view kind : sharedKinds()) {
    if (syncPolicy(kind) != SyncPolicy::appendOnly) continue;
    if (!list.empty()) list += ",";
    list += "'" + std::string(kind) + "'";
  }
  return list;
}

}  // namespace

Status refuseHeldSales(RecordDatabase& records) {
  Result<std::int64_t> held = records.connection().queryInteger(
      "SELECT count(*) FROM records WHERE kind IN (" + appendOnlyKindList() + ")");
  if (!held) return Error{held.error()};
  if (held.value() == 0) return Done{};
  return Error{"This counter holds " + std::to_string(held.value()) +
               " tickets, commissions, expenses or day closes of its own, and joining would mix "
               "two sets of books. Join from a counter with no sales (a new data folder), or "
               "make the venue from this counter with Create venue. Nothing was changed"};
}

Status takeVenueRecords(ActiveDatabase& active, RecordDatabase& records,
                        const VenueSettings& settings, const DataKey& key) {
  // A sale may have come in since the first look.
  if (Status alone = refuseHeldSales(records); !alone) return alone;
  DataKeyKeeper* keeper = active.context().keys;
  if (keeper == nullptr) return Error{"The data key is not available in this host"};
  // What this counter sealed under its own key no longer opens once the venue's key replaces
  // it; its settings and sign-in come from the venue instead.
  Status dropped = records.connection().execute(
      "DELETE FROM records WHERE CAST(substr(body, 1, " +
      std::to_string(kSealedRecordPrefix.size()) + ") AS TEXT) = '" +
      std::string(kSealedRecordPrefix) + "' AND kind <> '" + std::string(kKeyCheckKind) + "'");
  if (!dropped) return dropped;
  // A backup made after this sees that the records changed.
  if (Status bumped = records.connection().execute(
          "UPDATE meta SET value = value + 1 WHERE key = 'generation'");
      !bumped) {
    return bumped;
  }
  if (Status kept = keepMembership(active.file(), settings, false); !kept) return kept;
  if (Result<DataKeyStatus> adopted = keeper->adopt(records, key); !adopted) {
    endMembership(active.file());
    return Error{adopted.error()};
  }
  return Done{};
}

}  // namespace duzov
