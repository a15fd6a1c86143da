#pragma once

// The venue server's password in the desktop's keyring through libsecret: an item of its own
// (apart from the data key's), the user's, unlocked with their session.

#include <memory>
#include <string>

#include "keys/venue_password_store.hpp"

namespace duzov {

class VenuePasswordItem final : public VenuePasswordStore {
 public:
  Result<std::optional<std::string>> load() override;
  Status save(const std::string& password) override;
  Status forget() override;
};

// The item when a Secret Service answers on the session bus; else none, with the reason.
std::unique_ptr<VenuePasswordStore> connectVenuePasswordItem(std::string& why);

}  // namespace duzov
