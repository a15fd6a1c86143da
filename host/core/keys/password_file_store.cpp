#include "keys/password_file_store.hpp"

#include "files/atomic_file.hpp"
#include "files/file_access.hpp"

namespace duzov {

namespace {

constexpr const char* kNoPasswordFolder =
    "There is no configuration folder for the venue server's password: the user's home folder "
    "is unknown (set HOME)";

}  // namespace

Result<std::optional<std::string>> PasswordFileStore::load() {
  if (!file_) return std::optional<std::string>{};
  Result<std::optional<std::string>> text = readTextFileIfExists(*file_);
  if (!text) {
    return Error{"Cannot read the venue password file " + file_->string() + ": " + text.error()};
  }
  if (!text.value()) return std::optional<std::string>{};
  std::string line = *text.value();
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return std::optional<std::string>{line};
}

Status PasswordFileStore::save(const std::string& password) {
  if (!file_) return Error{kNoPasswordFolder};
  std::error_code error;
  std::filesystem::create_directories(file_->parent_path(), error);
  if (error) {
    return Error{"Cannot make the folder " + file_->parent_path().string() +
                 " for the venue password: " + error.message()};
  }
  Status written = writeOwnerOnlyFileAtomically(*file_, password + "\n");
  if (!written) {
    return Error{"Cannot write the venue password file " + file_->string() + ": " +
                 written.error()};
  }
  return Done{};
}

Status PasswordFileStore::forget() {
  if (!file_) return Done{};
  std::error_code error;
  std::filesystem::remove(*file_, error);
  if (error) {
    return Error{"Cannot remove the venue password file " + file_->string() + ": " +
                 error.message() + ". Remove it by hand"};
  }
  return Done{};
}

}  // namespace duzov
