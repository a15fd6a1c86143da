#pragma once

// What the program's keyring items share: a schema per item, keyed by the one attribute
// "application", and libsecret's errors owned and told in words.

#include <libsecret/secret.h>

#include <memory>
#include <string>

namespace duzov {

// An item per user and program: a counter belongs to one venue at a time. Each item has a
// schema name of its own, so two items never stand for each other.
inline SecretSchema applicationSchema(const char* name) {
  return SecretSchema{
      name,
      SECRET_SCHEMA_NONE,
      {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
}

constexpr const char* kKeyringApplication = "zuvo-duzov";

struct KeyringErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using OwnedKeyringError = std::unique_ptr<GError, KeyringErrorFree>;

inline std::string keyringErrorText(const OwnedKeyringError& error) {
  return error ? std::string(error->message) : std::string("no reason given");
}

}  // namespace duzov
