#pragma once

// The venue's data key on this computer, matched against the records it seals. The database
// holds one check row ("venue_key" / "check") sealed under the key: the key kept here must open
// it, and a typed recovery key must open it before it is kept. So a key that belongs to other
// records is never used, and a copied data folder without its key stays locked.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "base/result.hpp"
#include "keys/data_key.hpp"
#include "keys/key_store.hpp"

namespace duzov {

class RecordDatabase;

inline constexpr std::string_view kKeyCheckKind = "venue_key";
inline constexpr std::string_view kKeyCheckId = "check";

struct DataKeyStatus {
  bool ready = false;   // false: the records are locked until the recovery key is typed
  bool made = false;    // made at this start: the recovery key is shown once
  std::string storage;  // "keyring" or "file"
  std::string where;
  // Why the key is kept in a file, or why the records are locked; empty otherwise.
  std::string notice;
};

json statusJson(const DataKeyStatus& status);

// The keyring store, or none with the reason in its argument. Called once, at start, on the
// database thread: asking the keyring service may wait on the session bus.
using KeyringConnector = std::function<std::unique_ptr<DataKeyStore>(std::string& why)>;

class DataKeyKeeper {
 public:
  // `file` is where the key goes when the keyring is missing.
  DataKeyKeeper(KeyringConnector connectKeyring, std::unique_ptr<DataKeyStore> file);

  // Finds the key, or makes one for records that have none yet. Runs on the database thread.
  Result<DataKeyStatus> start(RecordDatabase& records);
  // The key kept on this computer, unchecked, while the records cannot be read (a damaged
  // database): backups sealed under it can still be checked and restored. Leaves the keeper
  // unstarted, so the next start checks the key against the records again.
  Result<DataKeyStatus> peek();
  // Takes the key from a typed recovery key, when it opens these records.
  Result<DataKeyStatus> recover(RecordDatabase& records, std::string_view typed);

  // Takes the venue's key in place of this counter's own, for a counter joining a venue (which
  // holds no sales of its own: the join refuses one that does): kept on this computer, and the
  // check row sealed anew under it.
  Result<DataKeyStatus> adopt(RecordDatabase& records, const DataKey& key);

  // Whether the key in use opens the records of another database (true when they carry no
  // check yet: no key has sealed them). False while no key is in use.
  Result<bool> opens(RecordDatabase& records) const;

  bool started() const { return started_; }
  const DataKeyStatus& status() const { return status_; }
  const std::optional<DataKey>& key() const { return key_; }

 private:
  void connectKeyringOnce();
  Result<std::optional<DataKey>> loadStored();
  Status keep(const DataKey& key);
  void noteStorage();

  KeyringConnector connectKeyring_;
  std::unique_ptr<DataKeyStore> keyring_;
  std::string keyringMissing_;
  std::unique_ptr<DataKeyStore> file_;
  DataKeyStore* holder_ = nullptr;  // where the key is kept, once known
  std::optional<DataKey> key_;
  DataKeyStatus status_;
  bool started_ = false;
};

}  // namespace duzov
