/*
 * Keeps the data key as one Base64 line in a secret-line file. When there is no path, load finds
 * nothing and save fails with the reason.
 */
#include "keys/key_file_store.hpp"

#include "keys/secret_line_file.hpp"

namespace duzov {

namespace {

constexpr const char* kNoFolder =
    "There is no configuration folder for the data key file: the user's home folder is unknown "
    "(set HOME)";

}  // namespace

std::string KeyFileStore::where() const { return file_ ? file_->string() : kNoFolder; }

Result<std::optional<DataKey>> KeyFileStore::load() {
  if (!file_) return std::optional<DataKey>{};
  Result<std::optional<std::string>> line = readSecretLine(*file_, "the data key file");
  if (!line) return Error{line.error()};
  // No line means no key yet. A line that does not decode is an error instead, so start stops
  // rather than making a new key over the damaged file.
  if (!line.value()) return std::optional<DataKey>{};
  Result<DataKey> key = dataKeyFromBase64(*line.value());
  if (!key) {
    return Error{"The data key file " + file_->string() + " is damaged (" + key.error() +
                 "). Move it aside and type the recovery key to go on"};
  }
  return std::optional<DataKey>{key.value()};
}

Status KeyFileStore::save(const DataKey& key) {
  if (!file_) return Error{kNoFolder};
  return writeSecretLine(*file_, dataKeyBase64(key), "the data key file");
}

}  // namespace duzov
