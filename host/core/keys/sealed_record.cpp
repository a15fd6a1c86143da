/*
 * Seals and opens row bodies with AES-256-GCM through OpenSSL's EVP interface. sealRecord draws a
 * nonce, feeds the row context from sealedRecordContext as associated data before the plaintext,
 * and lays out nonce, ciphertext and tag in one buffer that is Base64-encoded behind the prefix.
 * openRecord checks the prefix, the decoding and the minimum length, then splits the same three
 * parts. It feeds the same context and sets the expected tag before the final step, which is where
 * a wrong key, a wrong row or a changed byte is refused.
 */
#include "keys/sealed_record.hpp"

#include <openssl/evp.h>

#include <array>
#include <memory>

#include "base/base64.hpp"
#include "base/system_calls.hpp"

namespace duzov {

namespace {

constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext() { return {EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free}; }

const unsigned char* bytesOf(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* bytesOf(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

int lengthOf(std::string_view text) { return static_cast<int>(text.size()); }

std::string rowName(std::string_view kind, std::string_view id) {
  return "The record " + std::string(kind) + " \"" + std::string(id) + "\"";
}

}  // namespace

std::string sealedRecordContext(std::string_view kind, std::string_view id) {
  std::string context(kind);
  // The NUL keeps kind and id apart: kind "ab" with id "c" and kind "a" with id "bc" give
  // different contexts.
  context += '\0';
  context += id;
  return context;
}

Result<std::string> sealRecord(const DataKey& key, std::string_view kind, std::string_view id,
                               std::string_view plaintext) {
  std::array<std::uint8_t, kNonceBytes> nonce{};
  if (Status filled = fillRandomBytes(nonce); !filled) return Error{filled.error()};
  const std::string context = sealedRecordContext(kind, id);

  // GCM's ciphertext is as long as the plaintext, so a 10-byte plaintext needs 12 + 10 + 16 = 38
  // bytes.
  std::string sealed(kNonceBytes + plaintext.size() + kTagBytes, '\0');
  std::copy(nonce.begin(), nonce.end(), sealed.begin());
  CipherContext cipher = newContext();
  int length = 0;
  unsigned char* out = bytesOf(sealed) + kNonceBytes;
  // Associated data goes in through an update with a null output and must come before the
  // plaintext. The final call writes no more bytes, and the tag is read into the last 16 bytes,
  // right after the ciphertext.
  const bool ok =
      cipher &&
      EVP_EncryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, key.bytes.data(),
                         nonce.data()) == 1 &&
      EVP_EncryptUpdate(cipher.get(), nullptr, &length, bytesOf(context), lengthOf(context)) == 1 &&
      EVP_EncryptUpdate(cipher.get(), out, &length, bytesOf(plaintext), lengthOf(plaintext)) == 1 &&
      EVP_EncryptFinal_ex(cipher.get(), out + length, &length) == 1 &&
      EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                          out + plaintext.size()) == 1;
  if (!ok) return Error{rowName(kind, id) + " could not be sealed (OpenSSL failed)"};
  return std::string(kSealedRecordPrefix) + encodeBase64(sealed);
}

Result<std::string> openRecord(const DataKey& key, std::string_view kind, std::string_view id,
                               std::string_view sealed) {
  if (!sealed.starts_with(kSealedRecordPrefix)) {
    return Error{rowName(kind, id) + " is not sealed under a data key (it does not begin with " +
                 std::string(kSealedRecordPrefix) + ")"};
  }
  Result<std::string> bytes = decodeBase64(sealed.substr(kSealedRecordPrefix.size()));
  if (!bytes) return Error{rowName(kind, id) + " is damaged: " + bytes.error()};
  const std::string& raw = bytes.value();
  // A record with an empty plaintext is exactly 28 bytes, so anything shorter cannot hold a nonce
  // and a tag.
  if (raw.size() < kNonceBytes + kTagBytes) {
    return Error{rowName(kind, id) + " is cut short: " + std::to_string(raw.size()) +
                 " bytes, fewer than a sealed record's nonce and tag"};
  }
  const std::string context = sealedRecordContext(kind, id);
  const std::string_view nonce(raw.data(), kNonceBytes);
  const std::string_view ciphertext(raw.data() + kNonceBytes, raw.size() - kNonceBytes - kTagBytes);
  // The tag is copied into a mutable string because the tag-setting control call takes a non-const
  // pointer.
  std::string tag(raw.end() - static_cast<std::ptrdiff_t>(kTagBytes), raw.end());

  std::string plaintext(ciphertext.size(), '\0');
  CipherContext cipher = newContext();
  int length = 0;
  const bool set =
      cipher &&
      EVP_DecryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, key.bytes.data(),
                         bytesOf(nonce)) == 1 &&
      EVP_DecryptUpdate(cipher.get(), nullptr, &length, bytesOf(context), lengthOf(context)) == 1 &&
      EVP_DecryptUpdate(cipher.get(), bytesOf(plaintext), &length, bytesOf(ciphertext),
                        lengthOf(ciphertext)) == 1 &&
      EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes),
                          tag.data()) == 1;
  if (!set) return Error{rowName(kind, id) + " could not be opened (OpenSSL failed)"};
  // Decryption writes plaintext before the tag is checked. Only this final call verifies the tag,
  // so plaintext is returned only once it succeeds.
  if (EVP_DecryptFinal_ex(cipher.get(), bytesOf(plaintext) + length, &length) != 1) {
    return Error{rowName(kind, id) +
                 " does not open with this data key: it was sealed under another key, belongs "
                 "to another row, or was changed"};
  }
  return plaintext;
}

}  // namespace duzov
