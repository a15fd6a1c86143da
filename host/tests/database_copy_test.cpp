#include "records/database_copy.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fake_machine.hpp"

namespace duzov::testing {
namespace {

constexpr std::string_view kAsideStem = "records.aside-";

// A copy put in place of "records.db", from a source database holding one row.
class ReplaceWithCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened =
        SqliteConnection::open(folder.path() / "source.db", SqliteConnection::Mode::create);
    ASSERT_TRUE(opened.ok()) << opened.error();
    source = std::move(opened).value();
    ASSERT_TRUE(source->execute("CREATE TABLE t(x TEXT); INSERT INTO t VALUES ('copied')").ok());
  }

  fs::path target() const { return folder.path() / "records.db"; }

  // The row of the database file; "" when the file is no such database.
  std::string rowIn(const fs::path& file) {
    auto opened = SqliteConnection::open(file, SqliteConnection::Mode::readOnly);
    if (!opened) return "";
    Result<std::string> row = opened.value()->queryText("SELECT x FROM t");
    return row ? row.value() : "";
  }

  // Stand-ins for the target and its companions, each holding its own name.
  void placeOld(const std::vector<std::string>& suffixes) {
    for (const std::string& suffix : suffixes) {
      writeBytes(fs::path(target()) += suffix, "old records.db" + suffix);
    }
  }

  TemporaryFolder folder;
  std::unique_ptr<SqliteConnection> source;
};

struct CompanionCase {
  const char* name;
  std::vector<std::string> present;  // "" is the database file itself
};

void PrintTo(const CompanionCase& c, std::ostream* out) { *out << c.name; }

class ReplaceWithCopyOver : public ReplaceWithCopy,
                            public ::testing::WithParamInterface<CompanionCase> {};

// A write-ahead log or journal left beside the new file would be played into it by SQLite, so
// every companion must go aside with the file it belongs to.
TEST_P(ReplaceWithCopyOver, MovesTheFileAndItsCompanionsAsideTogetherAndInstallsTheCopy) {
  const std::vector<std::string>& present = GetParam().present;
  placeOld(present);

  const Status replaced = replaceWithCopy(*source, target(), kAsideStem);
  ASSERT_TRUE(replaced.ok()) << replaced.error();

  EXPECT_EQ(rowIn(target()), "copied");
  for (const char* suffix : {"-wal", "-shm", "-journal", ".incoming", ".incoming.part"}) {
    EXPECT_FALSE(fs::exists(fs::path(target()) += suffix)) << suffix;
  }
  const std::vector<fs::path> aside = entriesStartingWith(folder.path(), kAsideStem);
  ASSERT_EQ(aside.size(), present.size());
  if (present.empty()) return;
  // "records.aside-<milliseconds>.db" and its companions.
  const std::string first = aside.front().filename().string();
  const fs::path asideFile = folder.path() / first.substr(0, first.find(".db") + 3);
  EXPECT_EQ(asideFile.extension(), ".db");
  for (const std::string& suffix : present) {
    EXPECT_EQ(readBytes(fs::path(asideFile) += suffix), "old records.db" + suffix) << suffix;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceWithCopyOver,
    ::testing::Values(CompanionCase{"no_file_yet", {}}, CompanionCase{"file_alone", {""}},
                      CompanionCase{"file_and_log", {"", "-wal", "-shm"}},
                      CompanionCase{"file_and_every_companion", {"", "-wal", "-shm", "-journal"}},
                      CompanionCase{"companions_without_the_file", {"-wal", "-shm"}}),
    [](const ::testing::TestParamInfo<CompanionCase>& info) { return info.param.name; });

TEST_F(ReplaceWithCopy, AFailedCopyLeavesTheTargetAndItsCompanionsWhereTheyAre) {
  placeOld({"", "-wal"});
  // A folder that is not empty where the copy is first written makes the copy fail.
  fs::create_directories(fs::path(target()) += ".incoming.part");
  writeBytes(fs::path(target()) += ".incoming.part/x", "x");

  EXPECT_FALSE(replaceWithCopy(*source, target(), kAsideStem).ok());

  EXPECT_EQ(readBytes(target()), "old records.db");
  EXPECT_EQ(readBytes(fs::path(target()) += "-wal"), "old records.db-wal");
  EXPECT_TRUE(entriesStartingWith(folder.path(), kAsideStem).empty());
  EXPECT_FALSE(fs::exists(fs::path(target()) += ".incoming"));
}

}  // namespace
}  // namespace duzov::testing
