#pragma once

// How a counter reaches its venue's server, and the code it is known by there. The password is
// handed in by whoever keeps it (the keyring, later); nothing here writes it to a file.

#include <string>

namespace duzov {

struct VenueSettings {
  std::string host;
  std::string port = "5432";
  std::string database;
  std::string user;
  std::string password;
  std::string counterCode;  // short and unique in the venue, such as "G2"
};

// "user@host:port/database", for messages (never the password).
inline std::string serverName(const VenueSettings& settings) {
  return settings.user + "@" + settings.host + ":" + settings.port + "/" + settings.database;
}

}  // namespace duzov
