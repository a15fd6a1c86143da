/*
 * Finds a stable identifier for this device. get_machine_id first reads the one remembered in the
 * default data folder, then asks the system's machine-identifier source, and only then generates
 * one from the clock and the process id. A newly obtained identifier is written back, so later
 * calls read the same value. parseRegQueryOutput pulls the identifier out of a registry query's
 * text output.
 */
#include "files/device_id.hpp"

#include <chrono>
#include <cstdio>
#include <system_error>

#include "base/system_calls.hpp"
#include "base/utf8_text.hpp"
#include "files/atomic_file.hpp"
#include "files/file_access.hpp"
#include "files/paths_config.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

std::uint64_t nanosecondsSinceEpoch() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
  // A clock set before the epoch gives a negative count, which is clamped to zero so the cast
  // cannot wrap.
  return nanoseconds < 0 ? 0 : static_cast<std::uint64_t>(nanoseconds);
}

std::optional<std::string> rememberedIdentifier(const fs::path& file) {
  Result<std::optional<std::string>> text = readTextFileIfExists(file);
  if (!text || !text.value()) return std::nullopt;
  const std::string_view trimmed = trimWhitespace(*text.value());
  // A file holding only whitespace counts as no identifier, so a new one is obtained and written
  // over it.
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

std::optional<std::string> systemIdentifier(MachineIdSource& source) {
  const std::optional<std::string> raw = source.machineIdentifier();
  if (!raw) return std::nullopt;
  // The raw bytes are converted lossily before trimming and lower-casing, so the same identifier
  // in either case gives one value.
  const std::string trimmed(trimWhitespace(toUtf8Lossy(*raw)));
  if (trimmed.empty()) return std::nullopt;
  return toLowerAscii(trimmed);
}

}  // namespace

std::string generateIdentifier(std::uint64_t nanosecondsSinceEpoch, std::uint64_t processId) {
  // The 128-bit value's upper half stays zero: the clock's 64-bit nanosecond count lasts until
  // 2262, and a 32-bit process id shifted by 32 still fits in 64 bits.
  const std::uint64_t low = nanosecondsSinceEpoch ^ (processId << 32);
  char digits[33];
  std::snprintf(digits, sizeof digits, "%016llx%016llx", 0ULL,
                static_cast<unsigned long long>(low));
  return digits;
}

std::optional<std::string> parseRegQueryOutput(std::string_view output) {
  const std::string text = toUtf8Lossy(output);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The first line containing MachineGuid wins, and its last whitespace-separated piece is the
    // value: "  MachineGuid  REG_SZ  ABC-1" gives "abc-1".
    if (line.find("MachineGuid") != std::string_view::npos) {
      const std::vector<std::string_view> pieces = splitWhitespace(line);
      if (pieces.empty()) return std::nullopt;
      return toLowerAscii(trimWhitespace(pieces.back()));
    }
    start = end + 1;
  }
  return std::nullopt;
}

Result<json> get_machine_id(const HostContext& context) {
  Result<fs::path> folder = defaultDataDir(context);
  if (!folder) return Error{folder.error()};
  const fs::path file = folder.value() / kDeviceIdFileName;
  if (std::optional<std::string> remembered = rememberedIdentifier(file)) {
    return json(*remembered);
  }

  std::optional<std::string> identifier = systemIdentifier(context.machineId);
  if (!identifier) identifier = generateIdentifier(nanosecondsSinceEpoch(), currentProcessId());
  std::error_code ignored;
  // Folder and write errors are ignored; a lost write only means the identifier is obtained again
  // next time, and a generated one would then differ.
  fs::create_directories(folder.value(), ignored);
  (void)writeFileAtomically(file, *identifier);
  return json(*identifier);
}

}  // namespace duzov
