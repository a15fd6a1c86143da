#pragma once

// The machine behind the host's interfaces, made up for tests and fuzzing: a temporary folder,
// fake known folders, a fake machine identifier and dialogs that answer at once. No test
// framework here, so that the fuzz targets share these fakes with the tests.

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "bridge/platform.hpp"

namespace duzov::testing {

namespace fs = std::filesystem;

class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "duzov-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = fs::canonical(pattern);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

class FakeExecutable : public ExecutableLocation {
 public:
  std::optional<fs::path> path;
  bool writable = true;
  std::optional<fs::path> executablePath() const override { return path; }
  bool folderWritable() const override { return writable; }
};

class FakeKnownFolders : public KnownFolders {
 public:
  std::optional<fs::path> roaming;
  std::optional<fs::path> local;
  std::optional<fs::path> documentsFolder;
  std::optional<fs::path> roamingAppData() const override { return roaming; }
  std::optional<fs::path> localAppData() const override { return local; }
  std::optional<fs::path> documents() const override { return documentsFolder; }
};

class FakeMachineId : public MachineIdSource {
 public:
  std::optional<std::string> identifier;
  int calls = 0;
  std::optional<std::string> machineIdentifier() override {
    ++calls;
    return identifier;
  }
};

// Answers every dialog at once with `answer` and remembers what it was asked.
class FakeDialogs : public Dialogs {
 public:
  std::optional<fs::path> answer;
  int folderPickers = 0;
  std::vector<SaveFileRequest> saveRequests;
  // Runs while the Save dialog is open, before it answers.
  std::function<void()> whileSaving;
  void pickFolder(PathAnswer reply) override {
    ++folderPickers;
    reply(answer);
  }
  void chooseSaveFile(const SaveFileRequest& request, PathAnswer reply) override {
    saveRequests.push_back(request);
    if (whileSaving) whileSaving();
    reply(answer);
  }
};

inline void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The entries of the folder whose names begin with `prefix`, in name order.
inline std::vector<fs::path> entriesStartingWith(const fs::path& folder, std::string_view prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace duzov::testing
