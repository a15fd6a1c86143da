#include "secret_service_store.hpp"

#include <libsecret/secret.h>

#include <cstdlib>
#include <memory>

#include "secret_schema.hpp"

namespace duzov {

namespace {

constexpr const char* kItemLabel = "ZUVO Duzov venue data key";

const SecretSchema* dataKeySchema() {
  static const SecretSchema schema = applicationSchema("com.zuvo.duzov.DataKey");
  return &schema;
}

// Without a session bus address, GLib would try to start a bus of its own (X11 autolaunch):
// no bus means no keyring here.
bool sessionBusNamed() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  const std::string bus = std::string(runtime) + "/bus";
  return g_file_test(bus.c_str(), G_FILE_TEST_EXISTS) != 0;
}

}  // namespace

std::optional<SecretServiceStore> SecretServiceStore::connect(std::string& why) {
  if (!sessionBusNamed()) {
    why = "no D-Bus session bus is running";
    return std::nullopt;
  }
  // A lookup asks the service itself, so an absent or unusable keyring shows here rather than
  // at the first save.
  GError* raw = nullptr;
  gchar* found = secret_password_lookup_sync(dataKeySchema(), nullptr, &raw, "application",
                                             kKeyringApplication, nullptr);
  const OwnedKeyringError error(raw);
  if (found != nullptr) secret_password_free(found);
  if (error) {
    why = "the Secret Service did not answer: " + keyringErrorText(error);
    return std::nullopt;
  }
  return SecretServiceStore();
}

Result<std::optional<DataKey>> SecretServiceStore::load() {
  GError* raw = nullptr;
  gchar* found = secret_password_lookup_sync(dataKeySchema(), nullptr, &raw, "application",
                                             kKeyringApplication, nullptr);
  const OwnedKeyringError error(raw);
  if (error) return Error{"Cannot read the data key from the keyring: " + keyringErrorText(error)};
  if (found == nullptr) return std::optional<DataKey>{};
  Result<DataKey> key = dataKeyFromBase64(found);
  secret_password_free(found);
  if (!key) {
    return Error{"The keyring's item \"" + std::string(kItemLabel) + "\" is damaged (" +
                 key.error() + "). Delete it in the keyring and type the recovery key to go on"};
  }
  return std::optional<DataKey>{key.value()};
}

Status SecretServiceStore::save(const DataKey& key) {
  std::string text = dataKeyBase64(key);
  GError* raw = nullptr;
  const gboolean stored = secret_password_store_sync(dataKeySchema(), SECRET_COLLECTION_DEFAULT,
                                                     kItemLabel, text.c_str(), nullptr, &raw,
                                                     "application", kKeyringApplication, nullptr);
  const OwnedKeyringError error(raw);
  // The Base64 copy is the key itself: wipe it rather than leave it in freed memory.
  std::fill(text.begin(), text.end(), '\0');
  if (!stored || error) {
    return Error{"Cannot keep the data key in the keyring: " + keyringErrorText(error)};
  }
  return Done{};
}

std::string SecretServiceStore::where() const {
  return std::string("the keyring item \"") + kItemLabel + "\"";
}

std::unique_ptr<DataKeyStore> connectSecretService(std::string& why) {
  std::optional<SecretServiceStore> store = SecretServiceStore::connect(why);
  if (!store) return nullptr;
  return std::make_unique<SecretServiceStore>(*store);
}

}  // namespace duzov
