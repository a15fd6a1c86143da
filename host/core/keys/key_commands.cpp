/*
 * Bridge command handlers for the data key. Each goes through the keeper in the active database's
 * context, starting it first when it has not yet started. Starting follows the last chosen folder,
 * then starts the keeper against the database when that is ready, or peeks at the stored key when
 * it is not. The handlers that hand out the key refuse while no key is in use. recover skips the
 * starting path and needs a readable database.
 */
#include "keys/key_commands.hpp"

#include "bridge/platform.hpp"
#include "keys/data_key_keeper.hpp"
#include "keys/recovery_key.hpp"
#include "records/active_database.hpp"

namespace duzov {

namespace {

constexpr const char* kLocked =
    "The records are locked: type the recovery key (Admin, Backup) to open them";

// The keeper, started against the active database.
Result<DataKeyKeeper*> startedKeeper(ActiveDatabase& active) {
  DataKeyKeeper* keeper = active.context().keys;
  if (keeper == nullptr) return Error{"The data key is not available in this host"};
  if (!keeper->started()) {
    // The folder chosen last is the one whose records the key must open.
    if (Status followed = active.follow(); !followed) return Error{followed.error()};
    Result<RecordDatabase*> records = active.ready(true);
    // A damaged database cannot vouch for the key; the key kept here still opens its backups.
    Result<DataKeyStatus> status = records ? keeper->start(*records.value()) : keeper->peek();
    if (!status) return Error{status.error()};
  }
  return keeper;
}

}  // namespace

bool handsOutTheKey(std::string_view command) {
  // Matching is by whole command name; only these six names are reported as handing out the key.
  return command == "data_key" || command == "data_key_recovery" || command == "data_key_recover" ||
         command == "venue_join" || command == "record_query_opened" ||
         command == "save_sales_document";
}

Result<const DataKey*> venueDataKey(ActiveDatabase& active) {
  Result<DataKeyKeeper*> keeper = startedKeeper(active);
  if (!keeper) return Error{keeper.error()};
  // A started keeper can still hold no key: the records are locked, or peek found no stored key.
  if (!keeper.value()->key()) return Error{kLocked};
  return &*keeper.value()->key();
}

Result<json> data_key_status(ActiveDatabase& active) {
  Result<DataKeyKeeper*> keeper = startedKeeper(active);
  if (!keeper) return Error{keeper.error()};
  return statusJson(keeper.value()->status());
}

Result<json> data_key(ActiveDatabase& active) {
  Result<DataKeyKeeper*> keeper = startedKeeper(active);
  if (!keeper) return Error{keeper.error()};
  if (!keeper.value()->key()) return Error{kLocked};
  return json(dataKeyBase64(*keeper.value()->key()));
}

Result<json> data_key_recovery(ActiveDatabase& active) {
  Result<DataKeyKeeper*> keeper = startedKeeper(active);
  if (!keeper) return Error{keeper.error()};
  if (!keeper.value()->key()) return Error{kLocked};
  return json(recoveryText(*keeper.value()->key()));
}

Result<json> data_key_recover(ActiveDatabase& active, const std::string& recoveryKey) {
  DataKeyKeeper* keeper = active.context().keys;
  if (keeper == nullptr) return Error{"The data key is not available in this host"};
  // There is no start or peek here: the typed key is checked only against a readable database, and
  // a damaged one fails with its own error.
  if (Status followed = active.follow(); !followed) return Error{followed.error()};
  Result<RecordDatabase*> records = active.ready(true);
  if (!records) return Error{records.error()};
  Result<DataKeyStatus> status = keeper->recover(*records.value(), recoveryKey);
  if (!status) return Error{status.error()};
  return statusJson(status.value());
}

}  // namespace duzov
