/*
 * Checks the permission bits that writeOwnerOnlyFileAtomically and writeFileAtomically leave on
 * the file they write, both for a new file and over files that already had various modes. Each
 * parameter case names the writer, the mode given to an earlier file (or none) and the mode
 * expected afterwards; the fixture sets the umask to 022 for each case and restores the previous
 * one after. Each run also checks the new content and that the folder holds only the written file,
 * with no temporary left beside it.
 */
#include "files/atomic_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "fake_machine.hpp"

namespace duzov::testing {
namespace {

using Write = Status (*)(const fs::path&, std::string_view);

struct PermissionCase {
  const char* name;
  Write write;
  std::optional<fs::perms> before;  // nullopt: no file there yet
  unsigned expectedMode;
};

unsigned modeOf(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return 0;
  // The mask keeps the permission, setuid, setgid and sticky bits and drops the file-type bits, so
  // a plain 0600 file yields 0600.
  return info.st_mode & 07777U;
}

std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class AtomicFilePermissions : public ::testing::TestWithParam<PermissionCase> {
 protected:
  // With umask 022 a new file asked for as 0666 ends up 0644, as the OrdinaryNewFileFollowsTheMask
  // case expects.
  void SetUp() override { previousMask_ = ::umask(022); }
  void TearDown() override { ::umask(previousMask_); }

 private:
  mode_t previousMask_ = 0;
};

// A secret written over a file that others could read must not keep their access, while an
// ordinary file keeps whatever permissions its owner gave it.
TEST_P(AtomicFilePermissions, ReplacedFileHasTheExpectedMode) {
  const PermissionCase& c = GetParam();
  TemporaryFolder folder;
  const fs::path file = folder.path() / "data-key";
  if (c.before) {
    // The temporary stream closes at the end of this statement, before the permissions are
    // changed.
    std::ofstream(file) << "older";
    fs::permissions(file, *c.before, fs::perm_options::replace);
  }

  const Status written = c.write(file, "newer\n");

  ASSERT_TRUE(written.ok()) << written.error();
  EXPECT_EQ(contentOf(file), "newer\n");
  EXPECT_EQ(modeOf(file), c.expectedMode) << std::oct << "mode 0" << modeOf(file);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1)
      << "a temporary file was left beside the written one";
}

// 0644: owner read and write, group and others read.
constexpr auto kReadableByAll =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
// 0664, the same with group write added.
constexpr auto kGroupWritable = kReadableByAll | fs::perms::group_write;
constexpr auto kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

// Owner-only writes always end at 0600 whatever the earlier mode, while ordinary writes keep the
// earlier mode, 0644 or 0600, or follow the mask for a new file.
INSTANTIATE_TEST_SUITE_P(
    Writes, AtomicFilePermissions,
    ::testing::Values(
        PermissionCase{"OwnerOnlyNewFile", &writeOwnerOnlyFileAtomically, std::nullopt, 0600},
        PermissionCase{"OwnerOnlyOverReadableByAll", &writeOwnerOnlyFileAtomically, kReadableByAll,
                       0600},
        PermissionCase{"OwnerOnlyOverGroupWritable", &writeOwnerOnlyFileAtomically, kGroupWritable,
                       0600},
        PermissionCase{"OwnerOnlyOverOwnerOnly", &writeOwnerOnlyFileAtomically, kOwnerOnly, 0600},
        PermissionCase{"OrdinaryNewFileFollowsTheMask", &writeFileAtomically, std::nullopt, 0644},
        PermissionCase{"OrdinaryKeepsReadableByAll", &writeFileAtomically, kReadableByAll, 0644},
        PermissionCase{"OrdinaryKeepsOwnerOnly", &writeFileAtomically, kOwnerOnly, 0600}),
    [](const ::testing::TestParamInfo<PermissionCase>& info) { return info.param.name; });

}  // namespace
}  // namespace duzov::testing
