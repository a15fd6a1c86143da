// The Windows system pieces against the system's own answers: the executable's path, the known
// folders, and the machine GUID read through the registry tool.

#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "base/utf8_text.hpp"
#include "files/device_id.hpp"
#include "files/file_access.hpp"
#include "reg_machine_id.hpp"
#include "windows_system.hpp"
#include "windows_test_folder.hpp"
// After windows.h (from windows_test_folder.hpp), which it needs.
#include <shlobj.h>

namespace duzov::windows_testing {
namespace {

using windows_system::ModuleExecutable;
using windows_system::RegistryMachineId;
using windows_system::ShellKnownFolders;

// True only for an absolute path whose root name is one letter and a colon, as "C:" for
// "C:\\Users"; a share path has a longer root name and "C:ventes.db" is not absolute, so both are
// refused.
bool hasDriveLetter(const fs::path& path) {
  const std::wstring root = path.root_name().native();
  return path.is_absolute() && root.size() == 2 && root[1] == L':' && std::iswalpha(root[0]);
}

std::optional<std::wstring> environmentVariable(const wchar_t* name) {
  std::wstring value(32768, L'\0');
  // The call returns the copied length without the terminating null, or the size it would need
  // when the buffer is too small, so a result at or above the buffer size means the value did not
  // fit.
  const DWORD length =
      GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
  if (length == 0 || length >= value.size()) return std::nullopt;
  // Drops the unused nulls after the value so the string compares equal to a path's native text.
  value.resize(length);
  return value;
}

// MachineGuid straight from the registry, lower-cased.
std::optional<std::string> registryMachineGuid() {
  wchar_t value[128];
  // RegGetValueW takes the buffer size in bytes, so sizeof gives 256 for these 128 wide
  // characters; RRF_SUBKEY_WOW6464KEY reads the 64-bit registry view even from a 32-bit test.
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography", L"MachineGuid",
                   RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, value, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The identifier source is expected to answer in lower case, so the registry text is lowered the
  // same way before the comparison.
  return toLowerAscii(utf8Of(value));
}

TEST(ModuleExecutable, IsThisRunningProgram) {
  // With no injected path the answer comes from GetModuleFileNameW for this test binary.
  const std::optional<fs::path> path = ModuleExecutable().executablePath();
  ASSERT_TRUE(path.has_value());
  EXPECT_TRUE(hasDriveLetter(*path)) << pathToText(*path);
  EXPECT_EQ(path->filename(), fs::path(L"duzov_windows_tests.exe"));
  EXPECT_TRUE(fs::is_regular_file(*path)) << pathToText(*path);
}

TEST(ModuleExecutable, AnInjectedPathIsAnsweredAsGiven) {
  const fs::path injected = L"D:\\Caisse \u00e9t\u00e9\\zuvo-duzov.exe";
  // The injected path is returned unchanged, non-ASCII characters included, without looking for it
  // on disk.
  EXPECT_EQ(ModuleExecutable(injected).executablePath(), injected);
}

TEST(ModuleExecutable, AFolderIsWritableWhenAFileCanBeMadeThere) {
  UnicodeTemporaryFolder folder;
  // Only the parent folder of the executable path is probed; the executable file itself need not
  // exist.
  const ModuleExecutable beside(folder.path() / L"zuvo-duzov.exe");
  EXPECT_TRUE(beside.folderWritable());
  // The probe is opened delete-on-close, so the folder must be empty again afterwards.
  EXPECT_TRUE(namesIn(folder.path()).empty()) << "the probe file stayed";
  // A parent folder that does not exist makes the probe's CreateFileW fail, so the answer is
  // false.
  EXPECT_FALSE(ModuleExecutable(folder.path() / L"gone" / L"zuvo-duzov.exe").folderWritable());
  const fs::path aFile = folder.path() / L"a-file";
  ASSERT_TRUE(win32Write(aFile, "x"));
  // A regular file standing as the parent folder also makes the probe fail.
  EXPECT_FALSE(ModuleExecutable(aFile / L"zuvo-duzov.exe").folderWritable());
}

TEST(ShellKnownFolders, AreTheFoldersTheSystemNamesForTheUser) {
  const ShellKnownFolders folders;
  const std::optional<fs::path> roaming = folders.roamingAppData();
  const std::optional<fs::path> local = folders.localAppData();
  const std::optional<fs::path> documents = folders.documents();
  ASSERT_TRUE(roaming.has_value());
  ASSERT_TRUE(local.has_value());
  ASSERT_TRUE(documents.has_value());

  // Each against another way the system has to name it.
  const std::optional<std::wstring> appData = environmentVariable(L"APPDATA");
  ASSERT_TRUE(appData.has_value());
  EXPECT_EQ(roaming->native(), *appData);
  const std::optional<std::wstring> localAppData = environmentVariable(L"LOCALAPPDATA");
  ASSERT_TRUE(localAppData.has_value());
  EXPECT_EQ(local->native(), *localAppData);
  // SHGetFolderPathW with CSIDL_PERSONAL is the older shell call for the documents folder and
  // requires a MAX_PATH buffer.
  wchar_t personal[MAX_PATH];
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, personal), S_OK);
  EXPECT_EQ(documents->native(), std::wstring(personal));

  for (const fs::path& folder : {*roaming, *local, *documents}) {
    EXPECT_TRUE(hasDriveLetter(folder)) << pathToText(folder);
    EXPECT_TRUE(fs::is_directory(folder)) << pathToText(folder);
  }
  // The three folders must be distinct places, not one answer repeated.
  EXPECT_NE(*roaming, *documents);
  EXPECT_NE(*roaming, *local);
}

TEST(RegistryMachineId, IsTheMachineGuidReadThroughTheRegistryTool) {
  const std::optional<std::string> expected = registryMachineGuid();
  ASSERT_TRUE(expected.has_value()) << "the registry has no MachineGuid";
  // Thirty-six characters is the hyphenated GUID text without braces.
  ASSERT_EQ(expected->size(), 36U) << *expected;

  RegistryMachineId source;
  const std::optional<std::string> read = source.machineIdentifier();
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, *expected);
}

// Dialogs are never opened by the device identifier.
class NoDialogs : public Dialogs {
 public:
  // Each request is answered at once with no path, so any attempt to ask would end without a
  // folder.
  void pickFolder(PathAnswer answer) override { answer(std::nullopt); }
  void chooseSaveFile(const SaveFileRequest&, PathAnswer answer) override { answer(std::nullopt); }
};

TEST(DeviceIdOnWindows, RemembersTheMachineGuidBesideTheExecutable) {
  const std::optional<std::string> guid = registryMachineGuid();
  ASSERT_TRUE(guid.has_value());
  UnicodeTemporaryFolder folder;
  // A copy run from its own folder, which it may write to: a portable copy.
  ASSERT_TRUE(CreateDirectoryW((folder.path() / L"Caisse \u00e9t\u00e9").c_str(), nullptr));
  const ModuleExecutable executable(folder.path() / L"Caisse \u00e9t\u00e9" / L"zuvo-duzov.exe");
  const ShellKnownFolders knownFolders;
  RegistryMachineId machineId;
  NoDialogs dialogs;
  const HostContext context{executable, knownFolders, machineId, dialogs};

  // Since the executable's folder is writable, the identifier is expected to be stored in a "data"
  // folder beside it.
  Result<json> answer = get_machine_id(context);
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(answer.value(), json(*guid));
  const fs::path remembered =
      folder.path() / L"Caisse \u00e9t\u00e9" / L"data" / std::wstring(L".device-id");
  // The stored file holds exactly the GUID text, with no line end.
  EXPECT_EQ(win32Read(remembered), *guid);
}

}  // namespace
}  // namespace duzov::windows_testing
