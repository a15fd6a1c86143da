// The strict Base64 decoder, fed the input both as text to decode and as bytes to encode. The
// record database keeps a body that decodes as bytes and gives back the encoding when read, so
// a text the decoder accepts must be the one encoding of its bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/base64.hpp"
#include "fuzz_support.hpp"

using namespace duzov;
using namespace duzov::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const Result<std::string> decoded = decodeBase64(input);
  if (decoded) {
    require(encodeBase64(decoded.value()) == input, "decoded Base64 encodes to the same text",
            input);
  } else {
    require(!decoded.error().empty(), "a refusal says why", input);
  }

  const std::string text = encodeBase64(input);
  require(text.size() == (size + 2) / 3 * 4, "the encoding has whole padded groups", text);
  const Result<std::string> back = decodeBase64(text);
  require(back.ok() && back.value() == input, "the encoding decodes to the same bytes", text);
  return 0;
}
