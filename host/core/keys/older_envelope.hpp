#pragma once

// Rows as older versions sealed them: "openssl enc -aes-256-cbc -md md5 -salt -a -A" of
// "ZQ1:" + the record's text under a passphrase made from the device (or the fallback one):
// Base64 of "Salted__", an 8-byte salt and the ciphertext, key and IV from EVP_BytesToKey over
// MD5 with one iteration. They are only ever opened, to be sealed again under the data key.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace duzov {

// The record's text (after "ZQ1:") under the first passphrase that opens the envelope; an
// error when it is not the format, or no passphrase gives well-formed UTF-8 with the tag.
Result<std::string> openOlderEnvelope(std::string_view sealed,
                                      const std::vector<std::string>& passphrases);

}  // namespace duzov
