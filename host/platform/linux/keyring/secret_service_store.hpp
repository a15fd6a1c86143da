#pragma once

// The data key in the desktop's keyring through libsecret (the Secret Service: GNOME Keyring,
// KWallet). The item is the user's, unlocked with their session, and apart from every folder
// the program writes.

#include <memory>
#include <optional>
#include <string>

#include "keys/key_store.hpp"

namespace duzov {

class SecretServiceStore final : public DataKeyStore {
 public:
  // The keyring store when a Secret Service answers on the session bus; else none, with the
  // reason in `why` (for the notice that the key is kept in a file instead).
  static std::optional<SecretServiceStore> connect(std::string& why);

  Result<std::optional<DataKey>> load() override;
  Status save(const DataKey& key) override;
  std::string kind() const override { return "keyring"; }
  std::string where() const override;

 private:
  SecretServiceStore() = default;
};

// The connector the keeper asks at start (SecretServiceStore::connect, as a store).
std::unique_ptr<DataKeyStore> connectSecretService(std::string& why);

}  // namespace duzov
