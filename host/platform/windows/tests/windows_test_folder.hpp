#pragma once

// What the Windows tests share: a fresh folder whose own name is not ASCII, so that every path
// below it must go through the UTF-16 file calls, and ways to look at files with the Win32
// calls themselves rather than with the code under test.

#include <windows.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace duzov::windows_testing {

namespace fs = std::filesystem;

class UnicodeTemporaryFolder {
 public:
  UnicodeTemporaryFolder() {
    const fs::path base = fs::temp_directory_path();
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
      const fs::path candidate =
          base / (L"duzov-t\u00ebst-\u03a9-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                  std::to_wstring(attempt));
      if (CreateDirectoryW(candidate.c_str(), nullptr)) {
        path_ = candidate;
        return;
      }
      if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    throw std::runtime_error("cannot create a temporary folder under the temporary folder");
  }
  ~UnicodeTemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  UnicodeTemporaryFolder(const UnicodeTemporaryFolder&) = delete;
  UnicodeTemporaryFolder& operator=(const UnicodeTemporaryFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The names in a folder as FindFirstFileW gives them, without "." and "..".
inline std::vector<std::wstring> namesIn(const fs::path& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder / L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// The file's bytes read with CreateFileW and ReadFile; none when it cannot be opened.
inline std::optional<std::string> win32Read(const fs::path& file) {
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  DWORD done = 0;
  while (ReadFile(handle, buffer, sizeof buffer, &done, nullptr) && done > 0) {
    bytes.append(buffer, done);
  }
  CloseHandle(handle);
  return bytes;
}

// Writes the file with CreateFileW and WriteFile.
inline bool win32Write(const fs::path& file, const std::string& bytes) {
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  DWORD done = 0;
  const bool written =
      WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
      done == bytes.size();
  CloseHandle(handle);
  return written;
}

// The UTF-8 text of a UTF-16 string, converted by the system.
inline std::string utf8Of(const std::wstring& wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                      nullptr, nullptr);
  return text;
}

}  // namespace duzov::windows_testing
