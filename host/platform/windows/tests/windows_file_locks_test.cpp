/*
 * Tests LockFileExLocks::tryLock. While one lock is held, a second try on the same file in the
 * same process succeeds with a null lock, meaning busy. Destroying the held lock frees the file
 * for a new lock. A path whose folder does not exist gives an error that begins with the path's
 * text and carries Win32 error 3 (path not found).
 */
#include "windows_file_locks.hpp"

#include <gtest/gtest.h>

#include "base/utf8_text.hpp"
#include "windows_test_folder.hpp"

namespace duzov::windows_testing {
namespace {

using windows_system::LockFileExLocks;

TEST(LockFileExLocks, ALockIsExclusiveUntilReleasedEvenWithinOneProcess) {
  UnicodeTemporaryFolder folder;
  const fs::path file = folder.path() / L"morvane-records.lock";
  LockFileExLocks locks;
  Result<std::unique_ptr<HeldFileLock>> first = locks.tryLock(file);
  // The failure message shows "busy" when the call succeeded but returned no lock.
  ASSERT_TRUE(first.ok() && first.value()) << (first.ok() ? "busy" : first.error());
  EXPECT_TRUE(fs::is_regular_file(file));

  Result<std::unique_ptr<HeldFileLock>> second = locks.tryLock(file);
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_EQ(second.value(), nullptr);

  // Destroying the HeldFileLock is what releases the lock.
  first.value().reset();
  Result<std::unique_ptr<HeldFileLock>> third = locks.tryLock(file);
  ASSERT_TRUE(third.ok()) << third.error();
  EXPECT_NE(third.value(), nullptr);
}

TEST(LockFileExLocks, ALockFileThatCannotBeOpenedIsAnErrorNamingIt) {
  UnicodeTemporaryFolder folder;
  const fs::path file = folder.path() / L"absent\u00e9" / L"morvane-records.lock";
  Result<std::unique_ptr<HeldFileLock>> lock = LockFileExLocks().tryLock(file);
  ASSERT_FALSE(lock.ok());
  // rfind with position 0 checks that the error begins with the path text followed by ": ".
  EXPECT_EQ(lock.error().rfind(pathToText(file) + ": ", 0), 0U) << lock.error();
  EXPECT_NE(lock.error().find("(os error 3)"), std::string::npos) << lock.error();
}

}  // namespace
}  // namespace duzov::windows_testing
