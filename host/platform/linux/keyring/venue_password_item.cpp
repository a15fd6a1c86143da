/*
 * Keeps one password in the session keyring through libsecret's synchronous password calls, under
 * a schema of its own and the single attribute "application". load gives an empty optional when no
 * item matches, save writes the item into the default collection, and forget clears it. Each call
 * turns a GError into an Error carrying its text. connectVenuePasswordItem hands out an item only
 * after SecretServiceStore::connect has succeeded.
 */
#include "venue_password_item.hpp"

#include <libsecret/secret.h>

#include <algorithm>

#include "secret_schema.hpp"
#include "secret_service_store.hpp"

namespace duzov {

namespace {

constexpr const char* kPasswordItemLabel = "ZUVO Duzov venue server password";

// A schema of its own, so the data key's item and this one never stand for each other.
const SecretSchema* passwordSchema() {
  // Built once on first use and kept for the process, so every call passes the same schema
  // pointer.
  static const SecretSchema schema = applicationSchema("com.zuvo.duzov.VenuePassword");
  return &schema;
}

}  // namespace

Result<std::optional<std::string>> VenuePasswordItem::load() {
  GError* raw = nullptr;
  gchar* found = secret_password_lookup_sync(passwordSchema(), nullptr, &raw, "application",
                                             kKeyringApplication, nullptr);
  const OwnedKeyringError error(raw);
  if (error) {
    return Error{"Cannot read the venue server's password from the keyring: " +
                 keyringErrorText(error)};
  }
  // No error and no match means the password was never kept, which is not a failure.
  if (found == nullptr) return std::optional<std::string>{};
  std::string password = found;
  // The copy into the std::string is made first, so the libsecret buffer can be freed right away.
  secret_password_free(found);
  return std::optional<std::string>{std::move(password)};
}

Status VenuePasswordItem::save(const std::string& password) {
  GError* raw = nullptr;
  const gboolean stored = secret_password_store_sync(
      passwordSchema(), SECRET_COLLECTION_DEFAULT, kPasswordItemLabel, password.c_str(), nullptr,
      &raw, "application", kKeyringApplication, nullptr);
  const OwnedKeyringError error(raw);
  // A false return with no GError still counts as a failure.
  if (!stored || error) {
    return Error{"Cannot keep the venue server's password in the keyring: " +
                 keyringErrorText(error)};
  }
  return Done{};
}

Status VenuePasswordItem::forget() {
  GError* raw = nullptr;
  secret_password_clear_sync(passwordSchema(), nullptr, &raw, "application", kKeyringApplication,
                             nullptr);
  const OwnedKeyringError error(raw);
  // Finding nothing to remove raises no GError, so only a real keyring error fails here; the
  // message names the item's label so the user can remove it by hand.
  if (error) {
    return Error{
        "Cannot remove the venue server's password from the keyring: " + keyringErrorText(error) +
        ". Delete the item \"" + kPasswordItemLabel + "\" by hand"};
  }
  return Done{};
}

std::unique_ptr<VenuePasswordStore> connectVenuePasswordItem(std::string& why) {
  // The data key's store asks the service the same way; its answer stands for this item too.
  if (!SecretServiceStore::connect(why)) return nullptr;
  return std::make_unique<VenuePasswordItem>();
}

}  // namespace duzov
