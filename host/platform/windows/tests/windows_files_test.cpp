// The core's file calls on Windows: UTF-16 names, drive letters and backslashes, the atomic
// write's replace-on-rename, and the system's error texts.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/utf8_text.hpp"
#include "files/atomic_file.hpp"
#include "files/file_access.hpp"
#include "windows_test_folder.hpp"

namespace duzov::windows_testing {
namespace {

// label names the case in SCOPED_TRACE. name is the UTF-16 name compared with what the folder
// lists. separator is the text placed between the folder and the name when the path is built from
// UTF-8 text.
struct NamedFile {
  const char* label;
  std::wstring name;  // as Windows stores it
  const char* separator;
};

// The cases range from plain ASCII through accented, Cyrillic and CJK names to a name outside the
// BMP, which needs a surrogate pair in UTF-16. The last case uses "/" instead of "\\" before the
// name.
const std::vector<NamedFile> kNames = {
    {"ASCII", L"ventes.db", "\\"},
    {"Latin accents and a space", L"Donn\u00e9es \u00e9t\u00e9.json", "\\"},
    {"Cyrillic", L"\u0412\u044b\u0440\u0443\u0447\u043a\u0430.db", "\\"},
    {"CJK", L"\u7968\u636e.json", "\\"},
    {"outside the BMP (a surrogate pair)", L"\U0001F39F tickets.txt", "\\"},
    {"forward slash before the name", L"Caf\u00e9 du jour.db", "/"},
};

class WindowsFilesTest : public ::testing::Test {
 protected:
  // The file's path as the pages would send it: UTF-8 text with the drive letter.
  fs::path fromPagesText(const NamedFile& file) const {
    // Makes a round trip: the folder path to UTF-8 text, then the separator and the UTF-8 name
    // appended, then back to a path through pathFromText.
    return pathFromText(pathToText(folder.path()) + file.separator + utf8Of(file.name));
  }

  UnicodeTemporaryFolder folder;
};

TEST_F(WindowsFilesTest, TheFolderUsedHasADriveLetter) {
  // A drive root name is two characters such as "C:"; a UNC root would be longer.
  const std::wstring root = folder.path().root_name().native();
  ASSERT_EQ(root.size(), 2U) << pathToText(folder.path());
  EXPECT_EQ(root[1], L':');
}

TEST_F(WindowsFilesTest, WritesAndReadsFilesUnderTheirUnicodeNames) {
  // Each case removes its file at the end, so the folder starts empty every time; the namesIn
  // equality needs that.
  for (const NamedFile& file : kNames) {
    SCOPED_TRACE(file.label);
    const std::string content = std::string("contenu de ") + file.label;
    ASSERT_TRUE(writeFileAtomically(fromPagesText(file), content).ok());

    // The system holds the very name, and the temporary file is gone.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::wstring>{file.name});
    // The content is read back with plain Win32 calls as well as with readFileBytes, so a fault in
    // one path cannot hide a fault in the other.
    EXPECT_EQ(win32Read(folder.path() / file.name), content);
    Result<std::string> read = readFileBytes(fromPagesText(file));
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), content);

    ASSERT_TRUE(removeFile(fromPagesText(file)).ok());
    EXPECT_TRUE(namesIn(folder.path()).empty());
  }
}

TEST_F(WindowsFilesTest, TheAtomicWriteReplacesAnExistingFileAndLeavesNoTemporary) {
  const fs::path target = folder.path() / L"\u00e9tat.json";
  // A 100000-byte file replaced by 3 bytes reads back as exactly "new". Had the old file been
  // overwritten in place without truncation, a tail of 'o' characters would remain.
  ASSERT_TRUE(win32Write(target, std::string(100000, 'o')));
  ASSERT_TRUE(writeFileAtomically(target, "new").ok());
  EXPECT_EQ(win32Read(target), "new");
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::wstring>{L"\u00e9tat.json"});
}

TEST_F(WindowsFilesTest, AFailedReplaceKeepsTheOldFileWholeAndRemovesTheTemporary) {
  const fs::path target = folder.path() / L"r\u00e9glages.json";
  struct Blocker {
    const char* label;
    // Makes the replace fail; gives back what undoes that.
    std::function<std::function<void()>()> block;
  };
  // The read-only case is refused by the attribute check before any temporary file is made. The
  // open-handle case lets the temporary be written, and then the replacing rename fails.
  const std::vector<Blocker> blockers = {
      {"the target is read-only",
       [&]() -> std::function<void()> {
         SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
         return [&] { SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL); };
       }},
      {"another program holds the target open without sharing its deletion",
       [&]() -> std::function<void()> {
         // FILE_SHARE_READ without FILE_SHARE_DELETE is what makes the replacing rename fail while
         // this handle is open.
         HANDLE open = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
         EXPECT_NE(open, INVALID_HANDLE_VALUE);
         return [open] { CloseHandle(open); };
       }},
  };
  for (const Blocker& blocker : blockers) {
    SCOPED_TRACE(blocker.label);
    // "old" is written again each round because the previous round ended with "new".
    ASSERT_TRUE(win32Write(target, "old"));
    const std::function<void()> unblock = blocker.block();
    const Status written = writeFileAtomically(target, "new");
    // Unblocking comes before the assertions, because a failed ASSERT returns from the test and
    // would otherwise leave the target read-only or held open.
    unblock();
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().find("(os error "), std::string::npos) << written.error();
    EXPECT_EQ(win32Read(target), "old");
    // Only the target remains, so the failure path deleted the temporary file.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::wstring>{L"r\u00e9glages.json"});

    // Once unblocked, the same write goes through.
    ASSERT_TRUE(writeFileAtomically(target, "new").ok());
    EXPECT_EQ(win32Read(target), "new");
  }
}

TEST_F(WindowsFilesTest, FailuresCarryTheWindowsErrorNumber) {
  const fs::path file = folder.path() / L"pr\u00e9sent.txt";
  ASSERT_TRUE(win32Write(file, "x"));
  const fs::path missingFolder = folder.path() / L"absent\u00e9";
  // The error text, or nothing when the call succeeded.
  const auto errorOf = [](const auto& result) {
    return result.ok() ? std::string() : result.error();
  };
  struct Failure {
    const char* label;
    std::string error;
    const char* osError;
  };
  // These are Win32 codes: 2 is file not found, 3 is path not found, 5 is access denied and 183 is
  // already exists.
  const std::vector<Failure> failures = {
      {"reading a missing file", errorOf(readFileBytes(folder.path() / L"absent.txt")),
       "(os error 2)"},
      {"writing into a missing folder", errorOf(writeFileAtomically(missingFolder / L"a.txt", "x")),
       "(os error 3)"},
      {"removing a missing file", errorOf(removeFile(folder.path() / L"absent.txt")),
       "(os error 2)"},
      {"removing a folder", errorOf(removeFile(folder.path())), "(os error 5)"},
      {"creating a folder where a file stands", errorOf(createFolders(file)), "(os error 183)"},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.label);
    EXPECT_NE(failure.error.find(failure.osError), std::string::npos) << failure.error;
  }
  // None of the failing calls, createFolders on the file included, changed the existing file.
  EXPECT_EQ(win32Read(file), "x");
}

TEST_F(WindowsFilesTest, TextFilesAndRenamesWorkUnderUnicodeNames) {
  const fs::path from = folder.path() / L"\u0436\u0443\u0440\u043d\u0430\u043b.txt";
  const fs::path to = folder.path() / L"\u7968\u636e.txt";

  // A missing file is a success with no value, not an error.
  Result<std::optional<std::string>> missing = readTextFileIfExists(from);
  ASSERT_TRUE(missing.ok()) << missing.error();
  EXPECT_FALSE(missing.value().has_value());

  ASSERT_TRUE(win32Write(from, "caf\xC3\xA9"));
  Result<std::optional<std::string>> text = readTextFileIfExists(from);
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(text.value(), "caf\xC3\xA9");

  ASSERT_TRUE(win32Write(to, "replaced"));
  // renameFile replaces an existing target, so only the new name remains.
  ASSERT_TRUE(renameFile(from, to).ok());
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::wstring>{L"\u7968\u636e.txt"});
  EXPECT_EQ(win32Read(to), "caf\xC3\xA9");

  // "\xE9" alone is not valid UTF-8, so the read fails with the core's invalid-UTF-8 message
  // instead of returning the bytes.
  ASSERT_TRUE(win32Write(from, "caf\xE9"));
  Result<std::optional<std::string>> latin1 = readTextFileIfExists(from);
  ASSERT_FALSE(latin1.ok());
  EXPECT_EQ(latin1.error(), kInvalidUtf8Message);

  // The error names both files in readable UTF-8.
  const Status failed = renameFile(folder.path() / L"\u00e9", to);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().rfind("Cannot rename " + pathToText(folder.path()) + "\\\xC3\xA9 to " +
                                     pathToText(to) + ": ",
                                 0),
            0U)
      << failed.error();
}

}  // namespace
}  // namespace duzov::windows_testing
