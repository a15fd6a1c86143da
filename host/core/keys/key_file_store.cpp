#include "keys/key_file_store.hpp"

#include "files/atomic_file.hpp"
#include "files/file_access.hpp"

namespace duzov {

namespace {

constexpr const char* kNoFolder =
    "There is no configuration folder for the data key file: the user's home folder is unknown "
    "(set HOME)";

}  // namespace

std::string KeyFileStore::where() const { return file_ ? file_->string() : kNoFolder; }

Result<std::optional<DataKey>> KeyFileStore::load() {
  if (!file_) return std::optional<DataKey>{};
  const std::filesystem::path& file = *file_;
  Result<std::optional<std::string>> text = readTextFileIfExists(file);
  if (!text) return Error{"Cannot read the data key file " + file.string() + ": " + text.error()};
  if (!text.value()) return std::optional<DataKey>{};
  std::string line = *text.value();
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  Result<DataKey> key = dataKeyFromBase64(line);
  if (!key) {
    return Error{"The data key file " + file.string() + " is damaged (" + key.error() +
                 "). Move it aside and type the recovery key to go on"};
  }
  return std::optional<DataKey>{key.value()};
}

Status KeyFileStore::save(const DataKey& key) {
  if (!file_) return Error{kNoFolder};
  const std::filesystem::path& file = *file_;
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) {
    return Error{"Cannot make the folder " + file.parent_path().string() +
                 " for the data key: " + error.message()};
  }
  Status written = writeOwnerOnlyFileAtomically(file, dataKeyBase64(key) + "\n");
  if (!written)
    return Error{"Cannot write the data key file " + file.string() + ": " + written.error()};
  return Done{};
}

}  // namespace duzov
