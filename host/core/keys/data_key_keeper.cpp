/*
 * Keeps the venue's data key in the keyring or, failing that, the file store, and ties it to the
 * check row sealed into the records. Every entry point first connects the keyring once. loadStored
 * and keep set holder_ to the store that holds the key, and noteStorage turns that into the
 * storage, place and notice the pages show. start, peek, adopt and recover each rebuild status_,
 * and all but peek mark the keeper started. start and recover take a key only when it opens the
 * check row or no row exists, writing a row under it where none exists; adopt rewrites the row
 * regardless.
 */
#include "keys/data_key_keeper.hpp"

#include "keys/recovery_key.hpp"
#include "keys/sealed_record.hpp"
#include "records/record_batch.hpp"
#include "records/record_database.hpp"

namespace duzov {

namespace {

// What the check row seals; any text would do, since opening at all is the check.
constexpr std::string_view kCheckText = "ZUVO Duzov venue data key";

constexpr const char* kFileNotice =
    "No keyring service runs here, so the data key is kept in a file that only this account "
    "can read: whoever can sign in as this account can read it";

// An empty optional means the records carry no check row yet.
Result<std::optional<std::string>> readCheck(RecordDatabase& records) {
  return records.read(kKeyCheckKind, kKeyCheckId);
}

// `replacing` only when the venue's key takes the place of this counter's; otherwise never
// over another venue's check.
Status writeCheck(RecordDatabase& records, const DataKey& key, bool replacing = false) {
  Result<std::string> sealed = sealRecord(key, kKeyCheckKind, kKeyCheckId, kCheckText);
  if (!sealed) return Error{sealed.error()};
  RecordOp op;
  op.kind = kKeyCheckKind;
  op.id = kKeyCheckId;
  op.body = sealed.value();
  // Expecting no existing row keeps this write from landing over another venue's check; when
  // replacing, no expectation is set.
  if (!replacing) op.expect = std::optional<std::string>{};
  return records.apply(RecordBatch{op});
}

bool opensCheck(const DataKey& key, const std::string& check) {
  return openRecord(key, kKeyCheckKind, kKeyCheckId, check).ok();
}

}  // namespace

json statusJson(const DataKeyStatus& status) {
  return json{{"state", status.ready ? "ready" : "locked"},
              {"made", status.made},
              {"storage", status.storage},
              {"where", status.where},
              {"notice", status.notice}};
}

DataKeyKeeper::DataKeyKeeper(KeyringConnector connectKeyring, std::unique_ptr<DataKeyStore> file)
    : connectKeyring_(std::move(connectKeyring)), file_(std::move(file)) {}

// The connector is cleared after its one call, so the keyring is asked for once per keeper, and
// keyringMissing_ keeps the reason from that call.
void DataKeyKeeper::connectKeyringOnce() {
  if (!connectKeyring_) return;
  keyring_ = connectKeyring_(keyringMissing_);
  connectKeyring_ = nullptr;
}

Result<std::optional<DataKey>> DataKeyKeeper::loadStored() {
  // The keyring first; a key kept in the file while no keyring ran still counts.
  for (DataKeyStore* store : {keyring_.get(), file_.get()}) {
    if (store == nullptr) continue;
    Result<std::optional<DataKey>> loaded = store->load();
    // A failing store ends the search with its error instead of falling through to the file.
    if (!loaded) return Error{loaded.error()};
    if (loaded.value()) {
      holder_ = store;
      return loaded;
    }
  }
  return std::optional<DataKey>{};
}

Status DataKeyKeeper::keep(const DataKey& key) {
  if (keyring_) {
    if (Status saved = keyring_->save(key)) {
      holder_ = keyring_.get();
      return Done{};
    } else {
      // A failed keyring save falls back to the file, and its reason becomes the text shown in the
      // file notice.
      keyringMissing_ = saved.error();
    }
  }
  if (Status saved = file_->save(key); !saved) return saved;
  holder_ = file_.get();
  return Done{};
}

void DataKeyKeeper::noteStorage() {
  // Before any key has been found, this is the store a new key would go to: the keyring when
  // connected, else the file.
  DataKeyStore* store = holder_ != nullptr ? holder_ : (keyring_ ? keyring_.get() : file_.get());
  status_.storage = store->kind();
  status_.where = store->where();
  // The notice is set only for a ready key kept in the file; a locked status keeps the notice that
  // explains the lock.
  if (status_.ready && store == file_.get()) {
    status_.notice = std::string(kFileNotice) + " (" + keyringMissing_ + ").";
  }
}

Result<DataKeyStatus> DataKeyKeeper::start(RecordDatabase& records) {
  connectKeyringOnce();
  Result<std::optional<std::string>> check = readCheck(records);
  if (!check) return Error{check.error()};
  Result<std::optional<DataKey>> stored = loadStored();
  if (!stored) return Error{stored.error()};
  // The status is reset only after both reads succeed, so a failing read leaves the previous
  // status as it was.
  status_ = DataKeyStatus{};
  started_ = true;

  if (stored.value()) {
    const DataKey& key = *stored.value();
    // A stored key that fails the check is dropped rather than used, and the records stay locked
    // until a recovery key opens them.
    if (check.value() && !opensCheck(key, *check.value())) {
      key_.reset();
      status_.notice =
          "The data key kept on this computer does not open these records: they were sealed "
          "under another venue's key. Type the recovery key of these records";
      noteStorage();
      return status_;
    }
    if (!check.value()) {
      if (Status written = writeCheck(records, key); !written) return Error{written.error()};
    }
    key_ = key;
    status_.ready = true;
    noteStorage();
    return status_;
  }

  // Here there is a check row but no stored key, so the records were sealed under a key this
  // computer does not hold.
  if (check.value()) {
    status_.notice =
        "These records were sealed on another computer, or this computer lost its key. Type "
        "the recovery key to open them";
    noteStorage();
    return status_;
  }

  // Kept before the check is written: a stop in between finds the key and writes the check.
  Result<DataKey> made = makeDataKey();
  if (!made) return Error{made.error()};
  if (Status kept = keep(made.value()); !kept) return Error{kept.error()};
  if (Status written = writeCheck(records, made.value()); !written) return Error{written.error()};
  key_ = made.value();
  status_.ready = true;
  status_.made = true;
  noteStorage();
  return status_;
}

Result<DataKeyStatus> DataKeyKeeper::peek() {
  connectKeyringOnce();
  Result<std::optional<DataKey>> stored = loadStored();
  if (!stored) return Error{stored.error()};
  status_ = DataKeyStatus{};
  // The stored key is taken unchecked. peek does not mark the keeper started, so the next command
  // through startedKeeper starts it against the records.
  key_ = stored.value();
  status_.ready = key_.has_value();
  if (!key_) {
    status_.notice =
        "The record database cannot be read, and no data key is kept on this computer: type the "
        "recovery key once the records are restored";
  }
  noteStorage();
  return status_;
}

Result<DataKeyStatus> DataKeyKeeper::adopt(RecordDatabase& records, const DataKey& key) {
  connectKeyringOnce();
  if (Status kept = keep(key); !kept) return Error{kept.error()};
  // With replacing set, the check row is rewritten under the adopted key even when one already
  // exists.
  if (Status written = writeCheck(records, key, true); !written) return Error{written.error()};
  key_ = key;
  status_ = DataKeyStatus{};
  status_.ready = true;
  started_ = true;
  noteStorage();
  return status_;
}

Result<bool> DataKeyKeeper::opens(RecordDatabase& records) const {
  if (!key_) return false;
  Result<std::optional<std::string>> check = readCheck(records);
  if (!check) return Error{check.error()};
  return !check.value() || opensCheck(*key_, *check.value());
}

Result<DataKeyStatus> DataKeyKeeper::recover(RecordDatabase& records, std::string_view typed) {
  connectKeyringOnce();
  Result<DataKey> key = parseRecoveryText(typed);
  if (!key) return Error{key.error()};
  Result<std::optional<std::string>> check = readCheck(records);
  if (!check) return Error{check.error()};
  // The typed key must open an existing check row before anything is kept, so a wrong key changes
  // nothing.
  if (check.value() && !opensCheck(key.value(), *check.value())) {
    return Error{
        "This recovery key does not open these records: it belongs to other records "
        "(another venue, or a key made since). Nothing was changed"};
  }
  // A key already in use is never swapped by recover, even one that opens the row.
  if (key_ && *key_ != key.value()) {
    return Error{"These records are open under another data key already. Nothing was changed"};
  }
  if (Status kept = keep(key.value()); !kept) return Error{kept.error()};
  if (!check.value()) {
    if (Status written = writeCheck(records, key.value()); !written) {
      return Error{written.error()};
    }
  }
  key_ = key.value();
  status_ = DataKeyStatus{};
  status_.ready = true;
  started_ = true;
  noteStorage();
  return status_;
}

}  // namespace duzov
