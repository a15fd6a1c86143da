#pragma once

// Where the venue server's password is kept on this computer, as the data key is: the
// system's keyring (the Secret Service on Linux; DPAPI on Windows) in an item of its own, or,
// where there is none, a file of the user's own configuration folder that only the account can
// read. Never the data, database or backup folder, a log or an error text.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/result.hpp"

namespace duzov {

class VenuePasswordStore {
 public:
  virtual ~VenuePasswordStore() = default;
  // The kept password; none when this computer keeps none.
  virtual Result<std::optional<std::string>> load() = 0;
  virtual Status save(const std::string& password) = 0;
  // Forgets it (nothing to forget is no error).
  virtual Status forget() = 0;
};

// The keyring's store, or none with the reason in its argument.
using VenuePasswordKeyring = std::function<std::unique_ptr<VenuePasswordStore>(std::string& why)>;

// The keyring when it answers, else the file; asked on the venue's own thread only.
class VenuePasswords {
 public:
  VenuePasswords(VenuePasswordKeyring connectKeyring, std::unique_ptr<VenuePasswordStore> file);

  Result<std::optional<std::string>> load();
  Status keep(const std::string& password);
  // From both places, so no copy outlives leaving the venue.
  Status forget();

 private:
  void connectKeyringOnce();

  VenuePasswordKeyring connectKeyring_;
  std::unique_ptr<VenuePasswordStore> keyring_;
  std::unique_ptr<VenuePasswordStore> file_;
};

}  // namespace duzov
