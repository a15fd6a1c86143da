#include "secret_service_store.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "keys/data_key_keeper.hpp"
#include "keys/key_file_store.hpp"
#include "keys/password_file_store.hpp"
#include "records/record_database.hpp"
#include "venue_password_item.hpp"

// Run by with_keyring.sh: a GNOME Keyring of the test's own, unlocked, on a private session bus.

namespace duzov {
namespace {

namespace fs = std::filesystem;

DataKey keyOf(std::uint8_t fill) {
  DataKey key;
  key.bytes.fill(fill);
  return key;
}

SecretServiceStore connected() {
  std::string why;
  std::optional<SecretServiceStore> store = SecretServiceStore::connect(why);
  if (!store) throw std::runtime_error("no keyring: " + why);
  return *store;
}

TEST(SecretServiceStore, KeepsTheKeyInTheKeyringAndReplacesIt) {
  SecretServiceStore store = connected();
  EXPECT_EQ(store.kind(), "keyring");
  ASSERT_TRUE(store.save(keyOf(0x11)).ok());
  Result<std::optional<DataKey>> loaded = store.load();
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  EXPECT_EQ(loaded.value(), keyOf(0x11));

  ASSERT_TRUE(store.save(keyOf(0x22)).ok());
  EXPECT_EQ(connected().load().value(), keyOf(0x22)) << "one item, not a second one";
}

// With the keyring there, the keeper keeps a new key there and writes no key file.
TEST(SecretServiceStore, TheKeeperPrefersTheKeyringToTheFile) {
  const fs::path home = std::getenv("HOME");
  const fs::path keyFile = home / "keeper" / kDataKeyFileName;
  auto records = RecordDatabase::open(home / "keeper-records.db");
  ASSERT_TRUE(records.ok()) << records.error();
  DataKeyKeeper keeper([](std::string& why) { return connectSecretService(why); },
                       std::make_unique<KeyFileStore>(keyFile));
  // A key already in the keyring (this venue's, from an earlier run) is the one used.
  ASSERT_TRUE(connected().save(keyOf(0x33)).ok());
  Result<DataKeyStatus> status = keeper.start(*records.value());
  ASSERT_TRUE(status.ok()) << status.error();
  EXPECT_TRUE(status.value().ready);
  EXPECT_FALSE(status.value().made) << "the key already in the keyring is the venue's";
  EXPECT_EQ(status.value().storage, "keyring");
  EXPECT_EQ(status.value().notice, "");
  EXPECT_EQ(*keeper.key(), keyOf(0x33));
  EXPECT_FALSE(fs::exists(keyFile));
}

TEST(SecretServiceStore, WithoutASessionBusThereIsNoKeyringAndItSaysWhy) {
  const std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  setenv("XDG_RUNTIME_DIR", (fs::path(std::getenv("HOME")) / "no-runtime").c_str(), 1);
  std::string why;
  const bool found = SecretServiceStore::connect(why).has_value();
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  EXPECT_FALSE(found);
  EXPECT_NE(why.find("no D-Bus session bus"), std::string::npos) << why;
}

// The venue server's password has an item of its own: keeping, replacing and forgetting it
// leaves the data key's item as it was, and the file is never written while the keyring runs.
TEST(VenuePasswordItem, KeepsThePasswordApartFromTheDataKey) {
  SecretServiceStore keys = connected();
  ASSERT_TRUE(keys.save(keyOf(0x44)).ok());
  const fs::path file = fs::path(std::getenv("HOME")) / "passwords" / kVenuePasswordFileName;
  VenuePasswords passwords(&connectVenuePasswordItem, std::make_unique<PasswordFileStore>(file));
  ASSERT_TRUE(passwords.keep("first venue password").ok());
  ASSERT_TRUE(passwords.keep("second venue password").ok());
  EXPECT_EQ(VenuePasswordItem().load().value(),
            std::optional<std::string>("second venue password"));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(keys.load().value(), keyOf(0x44));

  ASSERT_TRUE(passwords.forget().ok());
  EXPECT_EQ(passwords.load().value(), std::nullopt);
  EXPECT_EQ(keys.load().value(), keyOf(0x44)) << "forgetting the password keeps the data key";
}

// Without a keyring the password goes to the account's own file, and leaving removes it.
TEST(VenuePasswordItem, WithoutAKeyringThePasswordIsKeptInTheAccountsOwnFile) {
  const fs::path file = fs::path(std::getenv("HOME")) / "no-keyring" / kVenuePasswordFileName;
  VenuePasswords passwords(
      [](std::string& why) -> std::unique_ptr<VenuePasswordStore> {
        why = "no keyring here";
        return nullptr;
      },
      std::make_unique<PasswordFileStore>(file));
  ASSERT_TRUE(passwords.keep("file venue password").ok());
  EXPECT_EQ(passwords.load().value(), std::optional<std::string>("file venue password"));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(passwords.forget().ok());
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace duzov
