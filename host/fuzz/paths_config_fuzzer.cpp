// "paths.json", which a person can edit or damage: any bytes in the file are read as a choice or
// as no choice, never as a cut-short folder, and a choice that reads is written back in the one
// form, which reads the same again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/utf8_text.hpp"
#include "files/atomic_file.hpp"
#include "files/paths_config.hpp"
#include "fuzz_support.hpp"

using namespace duzov;
using namespace duzov::fuzzing;

namespace {

FuzzHost& host() {
  static FuzzHost instance;
  return instance;
}

void checkChosenFolder(const std::optional<std::string>& field, const Result<fs::path>& resolved,
                       const fs::path& fallback) {
  if (!field || field->empty()) {
    require(resolved.ok() && resolved.value() == fallback, "no choice means the default folder");
  } else if (field->find('\0') != std::string::npos) {
    require(!resolved.ok(), "a folder with a NUL is refused, not cut short", *field);
  } else {
    require(resolved.ok() && resolved.value() == pathFromText(*field),
            "the chosen folder is used as written", *field);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::optional<PathsConfig> parsed = parsePathsConfig(input);
  if (parsed) {
    const std::string written = serialisePathsConfig(*parsed);
    require(isValidUtf8(written), "the written file is UTF-8", written);
    const std::optional<PathsConfig> reread = parsePathsConfig(written);
    require(reread == parsed, "the written file reads as the same choice", input);
    require(serialisePathsConfig(*reread) == written, "writing it again gives the same bytes",
            written);
  }

  // The file as the host reads it: not UTF-8, or damaged, is no choice.
  FuzzHost& h = host();
  const fs::path file = h.appDir() / kPathsFileName;
  require(writeFileAtomically(file, input).ok(), "paths.json can be written");
  const PathsConfig read = readPathsConfig(h.context);
  const PathsConfig expected = isValidUtf8(input) && parsed ? *parsed : PathsConfig{};
  require(read == expected, "the file reads as its text does", input);
  checkChosenFolder(read.db_dir, resolveDbDir(h.context), h.dataDir());
  checkChosenFolder(read.backup_dir, resolveBackupDir(h.context), h.backupDir());
  return 0;
}
