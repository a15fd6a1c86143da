#include "keys/venue_password_store.hpp"

namespace duzov {

VenuePasswords::VenuePasswords(VenuePasswordKeyring connectKeyring,
                               std::unique_ptr<VenuePasswordStore> file)
    : connectKeyring_(std::move(connectKeyring)), file_(std::move(file)) {}

void VenuePasswords::connectKeyringOnce() {
  if (!connectKeyring_) return;
  std::string why;
  keyring_ = connectKeyring_(why);
  connectKeyring_ = nullptr;
}

Result<std::optional<std::string>> VenuePasswords::load() {
  connectKeyringOnce();
  // The keyring first; a password kept in the file while no keyring ran still counts.
  for (VenuePasswordStore* store : {keyring_.get(), file_.get()}) {
    if (store == nullptr) continue;
    Result<std::optional<std::string>> loaded = store->load();
    if (!loaded || loaded.value()) return loaded;
  }
  return std::optional<std::string>{};
}

Status VenuePasswords::keep(const std::string& password) {
  connectKeyringOnce();
  if (keyring_ && keyring_->save(password)) {
    // An older copy in the file would outlive the keyring's.
    return file_->forget();
  }
  return file_->save(password);
}

Status VenuePasswords::forget() {
  connectKeyringOnce();
  if (keyring_) {
    if (Status forgotten = keyring_->forget(); !forgotten) return forgotten;
  }
  return file_->forget();
}

}  // namespace duzov
