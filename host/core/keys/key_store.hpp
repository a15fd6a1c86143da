#pragma once

// Where the venue's data key is kept on this computer, behind one interface: the system's
// keyring (the Secret Service on Linux; DPAPI on Windows), or, where there is none, a file of
// the user's own configuration folder that only the account can read. Never the data,
// database or backup folder: a copy of those must not carry the key.

#include <optional>
#include <string>

#include "base/result.hpp"
#include "keys/data_key.hpp"

namespace duzov {

class DataKeyStore {
 public:
  virtual ~DataKeyStore() = default;
  // The stored key; none when this computer holds no key yet.
  virtual Result<std::optional<DataKey>> load() = 0;
  virtual Status save(const DataKey& key) = 0;
  // "keyring" or "file": the Backup tab tells the operator how well the key is kept.
  virtual std::string kind() const = 0;
  // Where, in words a person can look up: the keyring's item or the file's path.
  virtual std::string where() const = 0;
};

}  // namespace duzov
