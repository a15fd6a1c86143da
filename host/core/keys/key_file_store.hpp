#pragma once

// The data key in a file of the user's configuration folder, readable by the account alone:
// the store where no keyring service runs. The file holds the key's Base64 on one line.

#include <filesystem>
#include <optional>

#include "keys/key_store.hpp"

namespace duzov {

inline constexpr const char* kDataKeyFileName = "data-key";

class KeyFileStore final : public DataKeyStore {
 public:
  // No file when the user's configuration folder is unknown (no home folder): nothing is
  // found, and keeping a key fails saying so.
  explicit KeyFileStore(std::optional<std::filesystem::path> file) : file_(std::move(file)) {}
  Result<std::optional<DataKey>> load() override;
  Status save(const DataKey& key) override;
  std::string kind() const override { return "file"; }
  std::string where() const override;

 private:
  std::optional<std::filesystem::path> file_;
};

}  // namespace duzov
