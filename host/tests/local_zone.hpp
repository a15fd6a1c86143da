#pragma once

// A test's local time zone, whatever the machine's: set while the object lives.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace duzov::testing {

class LocalZone {
 public:
  explicit LocalZone(const char* zone) {
    if (const char* current = std::getenv("TZ")) saved_ = current;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~LocalZone() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  LocalZone(const LocalZone&) = delete;
  LocalZone& operator=(const LocalZone&) = delete;

 private:
  std::optional<std::string> saved_;
};

}  // namespace duzov::testing
