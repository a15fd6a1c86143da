#pragma once

// The venue server's password in a file of the user's configuration folder, readable by the
// account alone: the store where no keyring service runs. The file holds the password on one
// line.

#include <filesystem>
#include <optional>

#include "keys/venue_password_store.hpp"

namespace duzov {

inline constexpr const char* kVenuePasswordFileName = "venue-password";

class PasswordFileStore final : public VenuePasswordStore {
 public:
  // No file when the user's configuration folder is unknown (no home folder): nothing is
  // found, and keeping a password fails saying so.
  explicit PasswordFileStore(std::optional<std::filesystem::path> file) : file_(std::move(file)) {}
  Result<std::optional<std::string>> load() override;
  Status save(const std::string& password) override;
  Status forget() override;

 private:
  std::optional<std::filesystem::path> file_;
};

}  // namespace duzov
