/*
 * Keeps the venue server's password as one line in a secret-line file. Without a path, load finds
 * nothing, save fails and forget does nothing.
 */
#include "keys/password_file_store.hpp"

#include "keys/secret_line_file.hpp"

namespace duzov {

namespace {

constexpr const char* kNoPasswordFolder =
    "There is no configuration folder for the venue server's password: the user's home folder "
    "is unknown (set HOME)";

}  // namespace

Result<std::optional<std::string>> PasswordFileStore::load() {
  if (!file_) return std::optional<std::string>{};
  return readSecretLine(*file_, "the venue password file");
}

Status PasswordFileStore::save(const std::string& password) {
  if (!file_) return Error{kNoPasswordFolder};
  return writeSecretLine(*file_, password, "the venue password file");
}

Status PasswordFileStore::forget() {
  if (!file_) return Done{};
  std::error_code error;
  // Removing a file that is not there sets no error, so forgetting twice succeeds.
  std::filesystem::remove(*file_, error);
  if (error) {
    return Error{"Cannot remove the venue password file " + file_->string() + ": " +
                 error.message() + ". Remove it by hand"};
  }
  return Done{};
}

}  // namespace duzov
