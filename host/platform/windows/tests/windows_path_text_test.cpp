// Paths as the pages see them on Windows: UTF-16 inside, UTF-8 text outside, drive letters,
// backslashes and shares as path structure.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/utf8_text.hpp"

namespace duzov {
namespace {

namespace fs = std::filesystem;

TEST(WindowsPathText, Utf16PathsBecomeUtf8TextAndBack) {
  struct Case {
    const char* label;
    std::wstring native;
    std::string text;
    bool roundTrips;
  };
  const std::vector<Case> cases = {
      {"drive letter and accents", L"C:\\Users\\Zo\u00eb\\Documents",
       "C:\\Users\\Zo\xC3\xAB\\Documents", true},
      {"three-byte characters", L"D:\\\u7968\u636e\\\u20ac.db",
       "D:\\\xE7\xA5\xA8\xE6\x8D\xAE\\\xE2\x82\xAC.db", true},
      {"a surrogate pair is one character", L"E:\\\U0001F39F.txt", "E:\\\xF0\x9F\x8E\x9F.txt",
       true},
      {"UNC share", L"\\\\caisse\\partag\u00e9\\ventes.db", "\\\\caisse\\partag\xC3\xA9\\ventes.db",
       true},
      {"a lone high surrogate becomes U+FFFD", std::wstring(L"C:\\a") + wchar_t(0xD83C) + L"z",
       "C:\\a\xEF\xBF\xBDz", false},
      {"a lone low surrogate becomes U+FFFD", std::wstring(L"C:\\") + wchar_t(0xDF9F),
       "C:\\\xEF\xBF\xBD", false},
      {"swapped surrogates are two U+FFFD",
       std::wstring(L"C:\\") + wchar_t(0xDF9F) + wchar_t(0xD83C), "C:\\\xEF\xBF\xBD\xEF\xBF\xBD",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(pathToText(fs::path(c.native)), c.text);
    if (c.roundTrips) {
      EXPECT_EQ(pathFromText(c.text).native(), c.native);
    }
  }
}

TEST(WindowsPathText, BackslashesDriveLettersAndSharesAreStructure) {
  struct Case {
    const char* text;
    std::wstring rootName;
    std::wstring parent;
    std::wstring fileName;
  };
  const std::vector<Case> cases = {
      {"C:\\Donn\u00e9es\\ventes.db", L"C:", L"C:\\Donn\u00e9es", L"ventes.db"},
      {"C:/Donn\u00e9es/ventes.db", L"C:", L"C:/Donn\u00e9es", L"ventes.db"},
      {"d:\\backup_1.bak", L"d:", L"d:\\", L"backup_1.bak"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const fs::path path = pathFromText(c.text);
    EXPECT_TRUE(path.is_absolute());
    EXPECT_EQ(path.root_name().native(), c.rootName);
    EXPECT_EQ(path.parent_path().native(), c.parent);
    EXPECT_EQ(path.filename().native(), c.fileName);
  }
  // Without a backslash after the drive letter a path is relative to that drive's own folder.
  EXPECT_FALSE(pathFromText("C:ventes.db").is_absolute());

  // A file on a share splits into its folder and name. (The GNU library does not see
  // "\\\\caisse" as a root name, so such a path is not absolute there.)
  const fs::path shared = pathFromText("\\\\caisse\\partag\xC3\xA9\\ventes.db");
  EXPECT_EQ(shared.parent_path().native(), L"\\\\caisse\\partag\u00e9");
  EXPECT_EQ(shared.filename().native(), L"ventes.db");
}

}  // namespace
}  // namespace duzov
