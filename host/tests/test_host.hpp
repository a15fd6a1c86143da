#pragma once

// A host cut off from the machine: a fresh temporary folder holding the executable's folder,
// fake known folders, a fake machine identifier and fake dialogs. The host's test files live
// in this namespace too, so they reach the fixture and its helpers without declarations.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "command_table.hpp"
#include "platform.hpp"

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
  std::optional<fs::path> executablePath() const override { return path; }
};

class FakeKnownFolders : public KnownFolders {
 public:
  std::optional<fs::path> roaming;
  std::optional<fs::path> documentsFolder;
  std::optional<fs::path> roamingAppData() const override { return roaming; }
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
  void pickFolder(PathAnswer reply) override {
    ++folderPickers;
    reply(answer);
  }
  void chooseSaveFile(const SaveFileRequest& request, PathAnswer reply) override {
    saveRequests.push_back(request);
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

// Every test gets its own folder: <temp>/app/zuvo-duzov is the executable, <temp>/roaming and
// <temp>/documents the known folders.
class HostTest : public ::testing::Test {
 protected:
  HostTest() {
    fs::create_directories(appDir());
    executable.path = appDir() / "zuvo-duzov";
    knownFolders.roaming = root.path() / "roaming";
    knownFolders.documentsFolder = root.path() / "documents";
  }

  fs::path appDir() const { return root.path() / "app"; }
  fs::path dataDir() const { return appDir() / "data"; }
  fs::path pathsFile() const { return appDir() / "paths.json"; }

  // Runs a command through the bridge and gives its reply.
  Result<json> call(std::string_view name, const json& args = json::object()) {
    std::optional<Result<json>> reply;
    dispatchCommand(name, args, context, [&](Result<json> result) {
      EXPECT_FALSE(reply.has_value()) << "replied twice";
      reply.emplace(std::move(result));
    });
    if (!reply) {
      ADD_FAILURE() << name << " did not reply";
      return Error{"no reply"};
    }
    return std::move(*reply);
  }

  // Runs a command that must fail and gives its error text.
  std::string errorOf(std::string_view name, const json& args = json::object()) {
    Result<json> reply = call(name, args);
    if (reply.ok()) {
      ADD_FAILURE() << name << " succeeded";
      return {};
    }
    return reply.error();
  }

  TemporaryFolder root;
  FakeExecutable executable;
  FakeKnownFolders knownFolders;
  FakeMachineId machineId;
  FakeDialogs dialogs;
  HostContext context{executable, knownFolders, machineId, dialogs};
};

}  // namespace duzov::testing
