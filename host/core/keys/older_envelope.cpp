/*
 * Opens records in the older salted AES-256-CBC format. The Base64 is decoded, its prefix and
 * length are checked, and the salt and ciphertext are split off. Each passphrase is then tried in
 * turn through OpenSSL's EVP_BytesToKey and EVP decryption until one yields tagged UTF-8.
 */
#include "keys/older_envelope.hpp"

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <optional>

#include "base/base64.hpp"
#include "base/utf8_text.hpp"

namespace duzov {

namespace {

constexpr std::string_view kMagic = "Salted__";
constexpr std::size_t kSaltBytes = 8;
constexpr std::size_t kBlockBytes = 16;
constexpr std::string_view kTag = "ZQ1:";

using EnvelopeCipher = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* envelopeBytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

// The plain bytes under the passphrase, or nothing when the padding does not come out (almost
// always another passphrase).
std::optional<std::string> decrypt(std::string_view salt, std::string_view ciphertext,
                                   const std::string& passphrase) {
  std::array<unsigned char, 32> key{};
  std::array<unsigned char, kBlockBytes> iv{};
  // One MD5 iteration derives both the 32-byte key and the 16-byte IV from the passphrase and the
  // salt.
  if (EVP_BytesToKey(EVP_aes_256_cbc(), EVP_md5(), envelopeBytes(salt), envelopeBytes(passphrase),
                     static_cast<int>(passphrase.size()), 1, key.data(), iv.data()) == 0) {
    return std::nullopt;
  }
  EnvelopeCipher cipher{EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free};
  // The buffer has room for one whole block beyond the ciphertext, since the update and final
  // steps together may write up to that much; the resize trims it to what they wrote.
  std::string plain(ciphertext.size() + kBlockBytes, '\0');
  auto* out = reinterpret_cast<unsigned char*>(plain.data());
  int length = 0;
  int last = 0;
  // The order matters: a failed context allocation skips every call, and a failing final step,
  // most often bad padding, rejects the passphrase.
  const bool ok =
      cipher &&
      EVP_DecryptInit_ex(cipher.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) == 1 &&
      EVP_DecryptUpdate(cipher.get(), out, &length, envelopeBytes(ciphertext),
                        static_cast<int>(ciphertext.size())) == 1 &&
      EVP_DecryptFinal_ex(cipher.get(), out + length, &last) == 1;
  if (!ok) return std::nullopt;
  plain.resize(static_cast<std::size_t>(length) + static_cast<std::size_t>(last));
  return plain;
}

}  // namespace

Result<std::string> openOlderEnvelope(std::string_view sealed,
                                      const std::vector<std::string>& passphrases) {
  Result<std::string> bytes = decodeBase64(sealed);
  if (!bytes) return Error{"not an older envelope: " + bytes.error()};
  const std::string_view raw = bytes.value();
  // The text needs at least the magic, the salt and one block, with whole blocks after the prefix.
  // For example, 48 raw bytes leave 32, which is two blocks, while 40 would leave 24 and be
  // refused.
  if (raw.size() < kMagic.size() + kSaltBytes + kBlockBytes || !raw.starts_with(kMagic) ||
      (raw.size() - kMagic.size() - kSaltBytes) % kBlockBytes != 0) {
    return Error{"not an older envelope (no salted AES-256-CBC text)"};
  }
  const std::string_view salt = raw.substr(kMagic.size(), kSaltBytes);
  const std::string_view ciphertext = raw.substr(kMagic.size() + kSaltBytes);
  for (const std::string& passphrase : passphrases) {
    std::optional<std::string> plain = decrypt(salt, ciphertext, passphrase);
    // A wrong passphrase passes the padding check about once in 256: the tag and the UTF-8
    // tell it apart, as the pages' own opening does.
    if (plain && plain->starts_with(kTag) && isValidUtf8(*plain)) return plain->substr(kTag.size());
  }
  return Error{"the older envelope opens under none of this computer's passphrases"};
}

}  // namespace duzov
