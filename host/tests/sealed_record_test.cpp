/*
 * Checks sealRecord and openRecord, which seal a record's text under a DataKey, bound to the
 * record's kind and id, as text that begins with kSealedRecordPrefix followed by Base64.
 * Compatibility is tested both ways against Python's cryptography AESGCM: vectors it sealed must
 * open here, and what is sealed here must open in a Python script. The helpers flipped and cut
 * decode a sealed text, damage its bytes and encode it again. This lets the refusal test feed
 * openRecord each kind of change and check that the error gives the expected reason and names the
 * row's id.
 */
#include "keys/sealed_record.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/base64.hpp"
#include "base/json.hpp"
#include "test_files.hpp"

namespace duzov {
namespace {

const char* const kVectors = DUZOV_SOURCE_DIR "/pages/src/testing/sealed-record-vectors.json";

json readVectors() { return testing::readJsonFile(kVectors); }

// A key that does not parse records a test failure and returns a default DataKey, so the calling
// loop still runs.
DataKey keyFrom(const std::string& base64) {
  Result<DataKey> key = dataKeyFromBase64(base64);
  EXPECT_TRUE(key.ok()) << (key.ok() ? "" : key.error());
  return key.ok() ? key.value() : DataKey{};
}

// Sealed by Python's cryptography (scripts/sealed-record-vectors.py), not by us.
TEST(SealedRecord, OpensWhatAnIndependentImplementationSealed) {
  const json vectors = readVectors();
  ASSERT_FALSE(vectors.empty()) << kVectors;
  for (const json& vector : vectors) {
    const Result<std::string> opened =
        openRecord(keyFrom(vector["key"]), vector["kind"].get<std::string>(),
                   vector["id"].get<std::string>(), vector["sealed"].get<std::string>());
    ASSERT_TRUE(opened.ok()) << vector["id"] << ": " << opened.error();
    EXPECT_EQ(opened.value(), vector["plaintext"].get<std::string>());
  }
}

// And the other way: what we seal, Python's cryptography opens with the same key and row.
TEST(SealedRecord, SealsWhatAnIndependentImplementationOpens) {
  const DataKey key = keyFrom("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
  const std::string plaintext = R"({"name":"रमेश कुमार","amount":120.5})";
  const Result<std::string> sealed = sealRecord(key, "commission", "c-17", plaintext);
  ASSERT_TRUE(sealed.ok()) << sealed.error();
  // The script takes the first 12 bytes as the nonce and the rest as ciphertext and tag. It
  // authenticates the kind and the id joined by a NUL byte, so a mismatch in either one fails the
  // decryption.
  const std::string script =
      "import base64,sys\n"
      "from cryptography.hazmat.primitives.ciphers.aead import AESGCM\n"
      "key=base64.b64decode(sys.argv[1]); raw=base64.b64decode(sys.argv[2][4:])\n"
      "sys.stdout.buffer.write(AESGCM(key).decrypt(raw[:12], raw[12:], b'commission\\0c-17'))\n";
  // The script travels in an environment variable, so shell quoting covers only the key and the
  // single-quoted sealed text. Standard error is merged, so a Python error appears in the failure
  // message.
  const std::string command =
      "python3 -c \"$DUZOV_SCRIPT\" " + dataKeyBase64(key) + " '" + sealed.value() + "' 2>&1";
  ASSERT_EQ(setenv("DUZOV_SCRIPT", script.c_str(), 1), 0);
  // The deleter runs pclose when python leaves scope, including on an early ASSERT return.
  std::unique_ptr<FILE, decltype(&pclose)> python(popen(command.c_str(), "r"), &pclose);
  ASSERT_NE(python, nullptr);
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, python.get()) != nullptr) out += buffer;
  EXPECT_EQ(out, plaintext) << "python3 with python3-cryptography (scripts/setup.sh installs it)";
}

TEST(SealedRecord, EverySealTakesAFreshNonce) {
  const DataKey key = keyFrom("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
  const Result<std::string> one = sealRecord(key, "transaction", "t-1", "same body");
  const Result<std::string> two = sealRecord(key, "transaction", "t-1", "same body");
  ASSERT_TRUE(one.ok() && two.ok());
  // Equal key, kind, id and body sealed twice give different texts, and the second still opens.
  EXPECT_NE(one.value(), two.value());
  EXPECT_EQ(openRecord(key, "transaction", "t-1", two.value()).value(), "same body");
}

// Flips one byte of the sealed bytes at `at` (from the end when negative).
std::string flipped(const std::string& sealed, int at) {
  std::string raw = decodeBase64(sealed.substr(kSealedRecordPrefix.size())).value();
  // A negative at counts from the end, so -1 picks the last byte, which is part of the tag.
  const std::size_t index = at >= 0 ? static_cast<std::size_t>(at) : raw.size() - (-at);
  raw[index] = static_cast<char>(raw[index] ^ 0x01);
  return std::string(kSealedRecordPrefix) + encodeBase64(raw);
}

std::string cut(const std::string& sealed, std::size_t keep) {
  const std::string raw = decodeBase64(sealed.substr(kSealedRecordPrefix.size())).value();
  return std::string(kSealedRecordPrefix) + encodeBase64(raw.substr(0, keep));
}

TEST(SealedRecord, RefusesEveryChangeMoveOrOtherKey) {
  const DataKey key = keyFrom("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
  const DataKey other = keyFrom("AQECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
  // This sealed text is 41 bytes: a 12-byte nonce, the 13 bytes of {"total":250} and a 16-byte
  // tag. Byte 13 lies in the body, a cut to 40 drops the last tag byte, and 27 is shorter than
  // nonce and tag together.
  const std::string sealed =
      sealRecord(key, "transaction", "20250314-ZUVO-001", "{\"total\":250}").value();
  struct Case {
    const char* name;
    DataKey key;
    std::string kind;
    std::string id;
    std::string text;
    std::string says;
  };
  const Case cases[] = {
      {"nonce changed", key, "transaction", "20250314-ZUVO-001", flipped(sealed, 0),
       "does not open"},
      {"body changed", key, "transaction", "20250314-ZUVO-001", flipped(sealed, 13),
       "does not open"},
      {"tag changed", key, "transaction", "20250314-ZUVO-001", flipped(sealed, -1),
       "does not open"},
      {"last byte cut", key, "transaction", "20250314-ZUVO-001", cut(sealed, 40), "does not open"},
      {"cut below nonce and tag", key, "transaction", "20250314-ZUVO-001", cut(sealed, 27),
       "is cut short"},
      {"moved to another id", key, "transaction", "20250314-ZUVO-002", sealed, "does not open"},
      {"moved to another kind", key, "void", "20250314-ZUVO-001", sealed, "does not open"},
      {"other key", other, "transaction", "20250314-ZUVO-001", sealed, "does not open"},
      {"older envelope", key, "transaction", "20250314-ZUVO-001", "U2FsdGVkX1+abc", "not sealed"},
      {"damaged Base64", key, "transaction", "20250314-ZUVO-001", "ZK1:***", "is damaged"},
  };
  for (const Case& c : cases) {
    const Result<std::string> opened = openRecord(c.key, c.kind, c.id, c.text);
    ASSERT_FALSE(opened.ok()) << c.name;
    EXPECT_NE(opened.error().find(c.says), std::string::npos) << c.name << ": " << opened.error();
    // Every refusal, whatever its cause, names the row's id.
    EXPECT_NE(opened.error().find(c.id), std::string::npos) << c.name << " names the row";
  }
}

}  // namespace
}  // namespace duzov
