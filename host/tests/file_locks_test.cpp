/*
 * Checks the flock-based file locks. tryLock returns a held lock, or a null pointer when someone
 * else holds the file, or an error when the lock file cannot be opened.
 */
#include "file_locks.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "test_host.hpp"

namespace duzov::testing {
namespace {

TEST(FileLocks, ALockIsExclusiveUntilReleasedEvenWithinOneProcess) {
  TemporaryFolder folder;
  const fs::path file = folder.path() / "morvane-records.lock";
  linux_system::FlockFileLocks locks;
  Result<std::unique_ptr<HeldFileLock>> first = locks.tryLock(file);
  ASSERT_TRUE(first.ok() && first.value()) << (first.ok() ? "busy" : first.error());
  Result<std::unique_ptr<HeldFileLock>> second = locks.tryLock(file);
  ASSERT_TRUE(second.ok()) << second.error();
  // A second try in the same process answers busy as a null pointer, not as an error.
  EXPECT_EQ(second.value(), nullptr);
  // Dropping the held lock releases it, so the third try gets it.
  first.value().reset();
  Result<std::unique_ptr<HeldFileLock>> third = locks.tryLock(file);
  ASSERT_TRUE(third.ok());
  EXPECT_NE(third.value(), nullptr);
}

TEST(FileLocks, AKilledHolderLeavesTheLockFree) {
  TemporaryFolder folder;
  const fs::path file = folder.path() / "morvane-records.lock";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child takes the lock, reports through the pipe, then waits forever, so it never releases
  // the lock by itself.
  if (child == 0) {
    linux_system::FlockFileLocks locks;
    Result<std::unique_ptr<HeldFileLock>> held = locks.tryLock(file);
    const char answer = held.ok() && held.value() ? 'y' : 'n';
    if (::write(ready[1], &answer, 1) != 1) ::_exit(2);
    for (;;) ::pause();
  }
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');

  linux_system::FlockFileLocks locks;
  EXPECT_EQ(locks.tryLock(file).value(), nullptr);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // Once the child is killed and reaped, the system has dropped its lock and the parent gets it.
  EXPECT_NE(locks.tryLock(file).value(), nullptr);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(FileLocks, ALockFileThatCannotBeOpenedIsAnErrorNamingIt) {
  TemporaryFolder folder;
  const fs::path file = folder.path() / "missing" / "morvane-records.lock";
  linux_system::FlockFileLocks locks;
  Result<std::unique_ptr<HeldFileLock>> lock = locks.tryLock(file);
  ASSERT_FALSE(lock.ok());
  // The folder does not exist, so the open fails and the message carries the full path.
  EXPECT_NE(lock.error().find(file.string()), std::string::npos) << lock.error();
}

}  // namespace
}  // namespace duzov::testing
