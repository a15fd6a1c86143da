// The device identifier's two outside sources: the registry tool's output (Windows) and the
// remembered ".device-id" file, which a person can edit or damage. The input is both.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/utf8_text.hpp"
#include "files/atomic_file.hpp"
#include "files/device_id.hpp"
#include "files/file_access.hpp"
#include "fuzz_support.hpp"

using namespace duzov;
using namespace duzov::fuzzing;

namespace {

// One host serves the whole run, so each input overwrites the same .device-id file.
FuzzHost& host() {
  static FuzzHost instance;
  return instance;
}

// Trimmed, lower-case, one piece of UTF-8 without white space.
bool isOneLowerPiece(const std::string& text) {
  return !text.empty() && isValidUtf8(text) && toLowerAscii(text) == text &&
         splitWhitespace(text).size() == 1 && trimWhitespace(text) == text;
}

void checkRegistryOutput(std::string_view output) {
  const std::optional<std::string> guid = parseRegQueryOutput(output);
  // The output goes through the lossy UTF-8 conversion so that bytes which are not UTF-8 can still
  // be searched for the name.
  const bool named = toUtf8Lossy(output).find("MachineGuid") != std::string::npos;
  require(guid.has_value() == named, "a GUID comes exactly from output naming MachineGuid", output);
  if (guid) require(isOneLowerPiece(*guid), "the GUID is one lower-case piece", *guid);

  // Any piece of the input in the place of the GUID, in the tool's own layout.
  const std::vector<std::string_view> pieces = splitWhitespace(output);
  // The first whitespace-separated piece becomes the value. This is skipped when the input has no
  // piece or when that piece itself holds MachineGuid.
  if (pieces.empty() || pieces.front().find("MachineGuid") != std::string_view::npos) return;
  const std::string value = toUtf8Lossy(pieces.front());
  const std::string tool = "\r\nHKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Cryptography\r\n" +
                           std::string("    MachineGuid    REG_SZ    ") + value + "\r\n\r\n";
  const std::optional<std::string> read = parseRegQueryOutput(tool);
  require(read && *read == toLowerAscii(trimWhitespace(value)),
          "the tool's value is read, lower-cased", tool);
}

void checkRememberedFile(std::string_view content) {
  FuzzHost& h = host();
  const fs::path file = h.dataDir() / kDeviceIdFileName;
  require(createFolders(h.dataDir()).ok() && writeFileAtomically(file, content).ok(),
          ".device-id can be written");
  // The fake system identifier carries spaces, a line ending and capitals, so a fallback answer of
  // "system-guid" shows that it was trimmed and lower-cased.
  h.machineId.identifier = " System-GUID\r\n";
  const Result<json> answer = h.call("get_machine_id", json::object());
  require(answer.ok() && answer.value().is_string(), "the identifier is answered", content);
  const std::string identifier = answer.value().get<std::string>();
  const std::string_view remembered = trimWhitespace(content);
  // If the content is valid UTF-8 and not blank, "  ab \n" is answered as "ab" and the file stays
  // as it was. Otherwise, for content such as "\xff", the answer is "system-guid" and the file is
  // overwritten with that value.
  if (isValidUtf8(content) && !remembered.empty()) {
    require(identifier == remembered, "a readable file is answered, trimmed", content);
    require(testing::readBytes(file) == content, "a readable file is left as it is");
  } else {
    require(identifier == "system-guid", "an empty or unreadable file gives the system's value",
            content);
    require(testing::readBytes(file) == identifier, "the system's value is remembered");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The same bytes serve both as registry output and as the remembered file's content.
  checkRegistryOutput(input);
  checkRememberedFile(input);
  return 0;
}
