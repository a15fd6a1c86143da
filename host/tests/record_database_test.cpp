#include "records/record_database.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <utility>

#include "test_host.hpp"

namespace duzov::testing {
namespace {

// Fixes created to one timestamp and leaves action at RecordOp's default, which the tests use as a
// put.
RecordOp put(const std::string& kind, const std::string& id, const std::string& day,
             const std::string& body) {
  RecordOp op;
  op.kind = kind;
  op.id = id;
  op.day = day;
  op.created = "2024-05-01T10:00:00.000Z";
  op.body = body;
  return op;
}

// expect holds an optional inside an optional. Emplacing nullopt sets a guard that the row be
// absent, unlike leaving expect unset, which sets no guard.
RecordOp guarded(RecordOp op, std::optional<std::string> expect) {
  op.expect.emplace(std::move(expect));
  return op;
}

RecordOp removal(const std::string& kind, const std::string& id) {
  RecordOp op;
  op.action = RecordOp::Action::remove;
  op.kind = kind;
  op.id = id;
  return op;
}

RecordOp clearing(const std::string& kind) {
  RecordOp op;
  op.action = RecordOp::Action::clear;
  op.kind = kind;
  return op;
}

class RecordDatabaseTest : public ::testing::Test {
 protected:
  // A failed open throws instead of asserting, because gtest's ASSERT macros cannot be used in a
  // constructor; gtest reports the exception as a test failure.
  RecordDatabaseTest() {
    auto opened = RecordDatabase::open(file);
    if (!opened) throw std::runtime_error(opened.error());
    db = std::move(opened.value());
  }

  void apply(const RecordBatch& batch) {
    const Status applied = db->apply(batch);
    ASSERT_TRUE(applied.ok()) << applied.error();
  }

  std::vector<std::string> ids(const std::string& kind, const DayRange& days = {}) {
    // Reads one page with no cursor, which assumes every kind in these tests fits into
    // kMaxQueryLimit rows.
    Result<RecordPage> page = db->query(kind, days, std::nullopt, kMaxQueryLimit);
    EXPECT_TRUE(page.ok()) << page.error();
    std::vector<std::string> found;
    if (page.ok()) {
      for (const RecordRow& row : page.value().rows) found.push_back(row.id);
    }
    return found;
  }

  std::optional<std::string> body(const std::string& kind, const std::string& id) {
    Result<std::optional<std::string>> read = db->read(kind, id);
    EXPECT_TRUE(read.ok()) << read.error();
    // After a failed read, which is already recorded as a failure, it returns nullopt like an
    // absent row.
    return read.ok() ? read.value() : std::nullopt;
  }

  TemporaryFolder folder;
  fs::path file = folder.path() / "morvane-records.db";
  std::unique_ptr<RecordDatabase> db;
};

struct BodyCase {
  const char* name;
  std::string body;
  const char* storedAs;  // SQLite's typeof() of the stored body
};

void PrintTo(const BodyCase& c, std::ostream* out) { *out << c.name; }

class BodyStorage : public RecordDatabaseTest, public ::testing::WithParamInterface<BodyCase> {};

// Canonical Base64 is kept as its bytes; every body reads back exactly as written.
TEST_P(BodyStorage, ComesBackExactlyAsWritten) {
  const BodyCase& c = GetParam();
  apply({put("transaction", "t1", "2024-05-01", c.body)});
  EXPECT_EQ(body("transaction", "t1"), c.body);
  Result<RecordPage> page = db->query("transaction", {}, std::nullopt, 10);
  ASSERT_TRUE(page.ok());
  ASSERT_EQ(page.value().rows.size(), 1u);
  EXPECT_EQ(page.value().rows[0].body, c.body);
  EXPECT_EQ(db->connection().queryText("SELECT typeof(body) FROM records").value(), c.storedAs);
  // The guard compares texts, whichever way the body is kept.
  EXPECT_TRUE(db->apply({guarded(put("transaction", "t1", "2024-05-01", c.body), c.body)}).ok());
}

// Canonical, padded, standard-alphabet Base64 of at least one byte is stored as a blob. Empty
// text, nonzero spare bits, missing padding, a trailing line break, the URL alphabet and any other
// text stay text.
INSTANTIATE_TEST_SUITE_P(
    Cases, BodyStorage,
    ::testing::Values(BodyCase{"envelope", "U2FsdGVkX1+0eXBlc2FsdA8N3kq2x0Yz1A==", "blob"},
                      BodyCase{"three_bytes", "TWFu", "blob"},
                      BodyCase{"two_bytes", "TWE=", "blob"}, BodyCase{"one_byte", "TQ==", "blob"},
                      BodyCase{"high_bytes", "/+8A", "blob"}, BodyCase{"empty", "", "text"},
                      BodyCase{"spare_bits_set", "TR==", "text"},
                      BodyCase{"unpadded", "TWE", "text"}, BodyCase{"line_break", "TWFu\n", "text"},
                      BodyCase{"url_alphabet", "-_8A", "text"},
                      BodyCase{"scrambled_device_id", "mid:9f86d081884c7d65", "text"},
                      BodyCase{"unicode", "\xE2\x82\xB9 100 \xF0\x9F\x8E\x9F", "text"},
                      BodyCase{"json", R"({"a":"TWFu"})", "text"}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return info.param.name; });

TEST_F(RecordDatabaseTest, TheGuardComparesTheTextNotTheDecodedBytes) {
  apply({put("settings", "local", "", "TQ==")});
  // "TR==" decodes loosely to the same byte, but it is another text.
  const Status applied = db->apply({guarded(put("settings", "local", "", "x"), "TR==")});
  ASSERT_FALSE(applied.ok());
  // The error must start with "conflict:", which is what rfind at position 0 checks.
  EXPECT_EQ(applied.error().rfind("conflict:", 0), 0u) << applied.error();
  // The refused put left the stored body untouched.
  EXPECT_EQ(body("settings", "local"), "TQ==");
}

// stored nullopt means no row is written beforehand. expect nullopt always means "must be absent",
// because guarded always engages the outer optional.
struct GuardCase {
  const char* name;
  std::optional<std::string> stored;
  std::optional<std::string> expect;
  bool applies;
};

void PrintTo(const GuardCase& c, std::ostream* out) { *out << c.name; }

class ExpectGuard : public RecordDatabaseTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(ExpectGuard, AppliesOnlyWhenTheStoredBodyIsTheExpectedOne) {
  const GuardCase& c = GetParam();
  if (c.stored) apply({put("serial", "20240501", "", *c.stored)});
  // The unguarded transaction put comes first, so a failed guard must also undo operation 0.
  const Status applied = db->apply({put("transaction", "t1", "2024-05-01", "TWFu"),
                                    guarded(put("serial", "20240501", "", "Mg=="), c.expect)});
  ASSERT_EQ(applied.ok(), c.applies) << (applied.ok() ? "applied" : applied.error());
  if (c.applies) {
    EXPECT_EQ(body("serial", "20240501"), "Mg==");
    EXPECT_EQ(body("transaction", "t1"), "TWFu");
  } else {
    // Operation indexes count from zero, so the guarded serial put is operation 1.
    EXPECT_EQ(applied.error().rfind("conflict: operation 1 (put serial/20240501)", 0), 0u)
        << applied.error();
    EXPECT_EQ(body("serial", "20240501"), c.stored);
    EXPECT_EQ(body("transaction", "t1"), std::nullopt);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpectGuard,
    ::testing::Values(GuardCase{"absent_expected_absent", std::nullopt, std::nullopt, true},
                      GuardCase{"present_expected_absent", "MQ==", std::nullopt, false},
                      GuardCase{"present_expected_same", "MQ==", "MQ==", true},
                      GuardCase{"present_expected_other", "MQ==", "MA==", false},
                      GuardCase{"absent_expected_present", std::nullopt, "MQ==", false},
                      GuardCase{"text_body_expected_same", "one", "one", true},
                      GuardCase{"empty_body_expected_absent", "", std::nullopt, false}),
    [](const ::testing::TestParamInfo<GuardCase>& info) { return info.param.name; });

TEST_F(RecordDatabaseTest, AGuardSeesTheEarlierOperationsOfItsOwnBatch) {
  // Put MQ==, then a guard expecting MQ== puts Mg==, then a removal, then a guard expecting
  // absence puts Mw==. Each guard passes only because it sees the earlier operations of the same
  // batch.
  apply({put("serial", "20240501", "", "MQ=="),
         guarded(put("serial", "20240501", "", "Mg=="), "MQ=="), removal("serial", "20240501"),
         guarded(put("serial", "20240501", "", "Mw=="), std::nullopt)});
  EXPECT_EQ(body("serial", "20240501"), "Mw==");
}

// The last operation's guard fails, so the new transaction, the clear of every transaction and the
// expense are all undone, and the stamp stays as it was.
TEST_F(RecordDatabaseTest, AFailingBatchLeavesNothingOfItself) {
  apply({put("transaction", "keep", "2024-05-01", "a2VlcA==")});
  const DatabaseStamp before = db->stamp().value();
  const Status applied =
      db->apply({put("transaction", "new", "2024-05-02", "bmV3"), clearing("transaction"),
                 put("expense", "e1", "2024-05-02", "ZQ=="),
                 guarded(put("serial", "20240502", "", "MQ=="), "MA==")});
  ASSERT_FALSE(applied.ok());
  EXPECT_EQ(ids("transaction"), std::vector<std::string>{"keep"});
  EXPECT_TRUE(ids("expense").empty());
  EXPECT_EQ(db->stamp().value(), before);
}

TEST_F(RecordDatabaseTest, AFullDiskFailsTheBatchWithSQLitesTextAndTheFileAndKeepsNothing) {
  apply({put("transaction", "keep", "2024-05-01", "a2VlcA==")});
  const DatabaseStamp before = db->stamp().value();
  // Capping max_page_count at the current page count makes any growth of the file fail.
  const std::int64_t pages = db->connection().queryInteger("PRAGMA page_count").value();
  ASSERT_TRUE(
      db->connection().queryInteger("PRAGMA max_page_count = " + std::to_string(pages)).ok());

  const std::string big(200000, 'x');
  const Status applied = db->apply({put("transaction", "small", "2024-05-02", "c21hbGw="),
                                    put("transaction", "big", "2024-05-02", big)});
  ASSERT_FALSE(applied.ok());
  // The error keeps SQLite's wording, which contains "full", and adds the database path.
  EXPECT_NE(applied.error().find("full"), std::string::npos) << applied.error();
  EXPECT_NE(applied.error().find(file.string()), std::string::npos) << applied.error();
  EXPECT_EQ(ids("transaction"), std::vector<std::string>{"keep"});
  EXPECT_EQ(db->stamp().value(), before);

  // Room again: the same batch goes through, so the failure left no transaction open.
  ASSERT_TRUE(db->connection().queryInteger("PRAGMA max_page_count = 1073741823").ok());
  apply({put("transaction", "small", "2024-05-02", "c21hbGw="),
         put("transaction", "big", "2024-05-02", big)});
  EXPECT_EQ(ids("transaction"), (std::vector<std::string>{"big", "small", "keep"}));
}

// Order is newest day first, then the most recently inserted first within a day: b on 05-02, then
// d, c and a on 05-01.
TEST_F(RecordDatabaseTest, NewestFirstByDayThenInsertionAndAPutKeepsItsPosition) {
  apply({put("transaction", "a", "2024-05-01", "YQ=="),
         put("transaction", "b", "2024-05-02", "Yg=="),
         put("transaction", "c", "2024-05-01", "Yw==")});
  apply({put("transaction", "d", "2024-05-01", "ZA==")});
  EXPECT_EQ(ids("transaction"), (std::vector<std::string>{"b", "d", "c", "a"}));

  // Replacing a row keeps where it was inserted, also when it moves to another day.
  apply({put("transaction", "a", "2024-05-01", "YTI="),
         put("transaction", "c", "2024-05-02", "YzI=")});
  // c, now on 05-02, comes before b because it was inserted after b; a stays last although its
  // body changed.
  EXPECT_EQ(ids("transaction"), (std::vector<std::string>{"c", "b", "d", "a"}));
  EXPECT_EQ(body("transaction", "a"), "YTI=");
}

TEST_F(RecordDatabaseTest, DeleteAndClearTouchOnlyTheirRows) {
  apply({put("transaction", "t1", "2024-05-01", "MQ=="),
         put("transaction", "t2", "2024-05-01", "Mg=="), put("expense", "t1", "2024-05-01", "Mw=="),
         put("commission", "c1", "2024-05-01", "NA==")});
  // Removing an absent id is no error, and the expense t1 survives because ids are separate per
  // kind.
  apply({removal("transaction", "t1"), removal("transaction", "absent"), clearing("commission")});
  EXPECT_EQ(ids("transaction"), std::vector<std::string>{"t2"});
  EXPECT_EQ(ids("expense"), std::vector<std::string>{"t1"});
  EXPECT_TRUE(ids("commission").empty());
}

class RecordRanges : public RecordDatabaseTest {
 protected:
  // Three days of five tickets, inserted day by day but not in day order, and a row without a
  // day; other kinds on the same days.
  RecordRanges() {
    RecordBatch batch;
    // The days are inserted in the order 05-02, 04-30, 05-01, so insertion order differs from day
    // order.
    for (const char* day : {"2024-05-02", "2024-04-30", "2024-05-01"}) {
      for (int n = 1; n <= 5; ++n) {
        batch.push_back(
            put("transaction", std::string(day) + "#" + std::to_string(n), day, "dA=="));
        batch.push_back(put("expense", std::string(day) + "#" + std::to_string(n), day, "ZQ=="));
      }
    }
    // The undated row has an empty day and sorts after every dated row.
    batch.push_back(put("transaction", "undated", "", "dQ=="));
    apply(batch);
    // Builds the expected order of 16 ids: days descending, numbers 5 down to 1 within each day,
    // undated last.
    for (const char* day : {"2024-05-02", "2024-05-01", "2024-04-30"}) {
      for (int n = 5; n >= 1; --n)
        newestFirst.push_back(std::string(day) + "#" + std::to_string(n));
    }
    newestFirst.push_back("undated");
  }

  std::vector<std::string> newestFirst;
};

TEST_F(RecordRanges, PagesFollowEachOtherWithoutGapOrRepeatForEveryPageSize) {
  // Limits 1 to 17 cover sizes that divide the 16 rows, sizes that do not, and one larger than the
  // total.
  for (std::int64_t limit = 1; limit <= 17; ++limit) {
    std::vector<std::string> seen;
    std::optional<RecordCursor> after;
    for (int pages = 0; pages < 20; ++pages) {
      Result<RecordPage> page = db->query("transaction", {}, after, limit);
      ASSERT_TRUE(page.ok()) << page.error();
      // No page is empty, so a next cursor is never given when no row follows.
      ASSERT_FALSE(page.value().rows.empty()) << "limit " << limit;
      EXPECT_LE(page.value().rows.size(), static_cast<std::size_t>(limit));
      for (const RecordRow& row : page.value().rows) seen.push_back(row.id);
      if (!page.value().next) break;
      // next is a text that parseCursor must turn back into a cursor.
      after = parseCursor(*page.value().next);
      ASSERT_TRUE(after.has_value()) << *page.value().next;
    }
    EXPECT_EQ(seen, newestFirst) << "limit " << limit;
  }
}

// The first page holds 05-02#5 to #1, then 05-01#5 and #4. "today" on 05-03 and "late" on 05-01,
// being inserted last, both sort before the cursor's place, so the second page is exactly
// newestFirst from index 7 on.
TEST_F(RecordRanges, ACursorKeepsItsPlaceWhenNewerRowsArrive) {
  Result<RecordPage> first = db->query("transaction", {}, std::nullopt, 7);
  ASSERT_TRUE(first.ok() && first.value().next);
  apply({put("transaction", "late", "2024-05-01", "bA=="),
         put("transaction", "today", "2024-05-03", "dA==")});
  Result<RecordPage> second = db->query("transaction", {}, parseCursor(*first.value().next), 100);
  ASSERT_TRUE(second.ok());
  std::vector<std::string> ids;
  for (const RecordRow& row : second.value().rows) ids.push_back(row.id);
  EXPECT_EQ(ids, std::vector<std::string>(newestFirst.begin() + 7, newestFirst.end()));
  EXPECT_FALSE(second.value().next.has_value());
}

struct RangeCase {
  const char* from;
  const char* to;
  std::vector<const char*> days;  // the days whose rows the range holds
};

// An empty side is open, so only ranges with an empty from include the undated row; a reversed
// range holds nothing.
TEST_F(RecordRanges, DayRangesAreInclusiveAndAnEmptySideIsOpen) {
  const RangeCase cases[] = {
      {"", "", {"2024-05-02", "2024-05-01", "2024-04-30", ""}},
      {"2024-05-01", "2024-05-01", {"2024-05-01"}},
      {"2024-04-30", "2024-05-01", {"2024-05-01", "2024-04-30"}},
      {"2024-05-01", "", {"2024-05-02", "2024-05-01"}},
      {"", "2024-04-30", {"2024-04-30", ""}},
      {"2024-04-01", "2024-04-29", {}},
      {"2024-05-02", "2024-04-30", {}},
  };
  for (const RangeCase& c : cases) {
    std::vector<std::string> expected;
    for (const std::string& id : newestFirst) {
      // Recovers each row's day from the first 10 characters of its id.
      const std::string day = id == "undated" ? "" : id.substr(0, 10);
      for (const char* wanted : c.days) {
        if (day == wanted) expected.push_back(id);
      }
    }
    const DayRange days{c.from, c.to};
    EXPECT_EQ(ids("transaction", days), expected) << c.from << ".." << c.to;
    Result<std::int64_t> count = db->count("transaction", days);
    ASSERT_TRUE(count.ok()) << count.error();
    EXPECT_EQ(count.value(), static_cast<std::int64_t>(expected.size())) << c.from << ".." << c.to;

    // Paged through two at a time, the range gives the same rows.
    std::vector<std::string> paged;
    std::optional<RecordCursor> after;
    for (int pages = 0; pages < 20; ++pages) {
      Result<RecordPage> page = db->query("transaction", days, after, 2);
      ASSERT_TRUE(page.ok());
      for (const RecordRow& row : page.value().rows) paged.push_back(row.id);
      if (!page.value().next) break;
      after = parseCursor(*page.value().next);
    }
    EXPECT_EQ(paged, expected) << c.from << ".." << c.to;
  }
  // A kind with no rows counts 0.
  EXPECT_EQ(db->count("settings", {}).value(), 0);
}

// Found by fuzzing: a day of the right shape after "9999-12-31" was stored, then left out of
// every query and count whose last day was open.
TEST_F(RecordDatabaseTest, EveryDayOfTheRightShapeIsInsideAnOpenRange) {
  // These days have the right shape, but no month or day is checked. An open last day must still
  // include the two 9999 days, while from 2024-05-01 leaves out 0000-00-00.
  apply({put("transaction", "last", "9999-99-99", "dA=="),
         put("transaction", "late", "9999-12-32", "dA=="),
         put("transaction", "first", "0000-00-00", "dA==")});
  const std::vector<std::string> all{"last", "late", "first"};
  EXPECT_EQ(ids("transaction"), all);
  EXPECT_EQ(ids("transaction", {"2024-05-01", ""}), (std::vector<std::string>{"last", "late"}));
  EXPECT_EQ(db->count("transaction", {}).value(), 3);
  // Paging one row, then the rest, also crosses these days.
  Result<RecordPage> first = db->query("transaction", {}, std::nullopt, 1);
  ASSERT_TRUE(first.ok() && first.value().next);
  Result<RecordPage> rest = db->query("transaction", {}, parseCursor(*first.value().next), 10);
  ASSERT_TRUE(rest.ok());
  EXPECT_EQ(rest.value().rows.size(), 2u);
}

TEST_F(RecordDatabaseTest, AFileThatIsNoDatabaseIsRefusedNamingItAndLeftAsItWas) {
  const fs::path other = folder.path() / "other.db";
  // 8192 bytes of one repeated value, which is no SQLite header; the open must fail naming the
  // path and leave the bytes unchanged.
  const std::string garbage(8192, '\x5A');
  writeBytes(other, garbage);
  Result<std::unique_ptr<RecordDatabase>> opened = RecordDatabase::open(other);
  ASSERT_FALSE(opened.ok());
  EXPECT_NE(opened.error().find(other.string()), std::string::npos) << opened.error();
  EXPECT_EQ(readBytes(other), garbage);
}

TEST_F(RecordDatabaseTest, ASQLiteFileOfAnotherProgramIsRefused) {
  const fs::path other = folder.path() / "other.db";
  {
    auto foreign = SqliteConnection::open(other, SqliteConnection::Mode::create);
    ASSERT_TRUE(foreign.ok());
    ASSERT_TRUE(foreign.value()->execute("CREATE TABLE notes(text)").ok());
  }
  Result<std::unique_ptr<RecordDatabase>> opened = RecordDatabase::open(other);
  ASSERT_FALSE(opened.ok());
  // A SQLite file without the record tables is refused with this text.
  EXPECT_NE(opened.error().find("not a ZUVO Duzov record database"), std::string::npos);
}

TEST_F(RecordDatabaseTest, RowsAndStampOutliveReopening) {
  apply({put("settings", "local", "", "c2V0dGluZ3M=")});
  const DatabaseStamp stamp = db->stamp().value();
  // A single batch has advanced the generation to 1, and the database id is 32 characters long.
  EXPECT_EQ(stamp.generation, 1);
  EXPECT_EQ(stamp.databaseId.size(), 32u);
  db.reset();
  db = std::move(RecordDatabase::open(file).value());
  EXPECT_EQ(db->stamp().value(), stamp);
  EXPECT_EQ(body("settings", "local"), "c2V0dGluZ3M=");
  // After the reopen the journal mode is WAL.
  EXPECT_EQ(db->connection().queryText("PRAGMA journal_mode").value(), "wal");
  EXPECT_EQ(db->connection().queryInteger("PRAGMA synchronous").value(), 2);  // FULL
}

// The statements one sale runs, each as SQLite ran it: its text with the values bound, what
// it did (virtual machine steps, rows visited by a full scan), and the plan SQLite gives it.
struct RunStatement {
  std::string sql;
  std::string bound;
  // Virtual-machine steps the statement took during this run.
  int steps = 0;
  // Rows visited by full-table scans during this run.
  int scanSteps = 0;
};

class StatementLog {
 public:
  // Zeroes the counters of every statement already prepared, since a reset read returns the old
  // count and clears it. It then installs a profile trace that reports each statement as it
  // finishes.
  explicit StatementLog(SqliteConnection& connection) : db_(connection.handle()) {
    // The connection's statements are prepared once and counted since: from zero here.
    for (sqlite3_stmt* stmt = sqlite3_next_stmt(db_, nullptr); stmt != nullptr;
         stmt = sqlite3_next_stmt(db_, stmt)) {
      sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1);
      sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
    }
    sqlite3_trace_v2(db_, SQLITE_TRACE_PROFILE, &StatementLog::onProfile, this);
  }
  // The trace holds this pointer, so the destructor removes it and copying is forbidden.
  ~StatementLog() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
  StatementLog(const StatementLog&) = delete;
  StatementLog& operator=(const StatementLog&) = delete;

  // Hands over the collected runs and leaves the log empty for the next ones.
  std::vector<RunStatement> take() { return std::exchange(run_, {}); }

 private:
  // Reads both counters with reset, so each run counts only its own work. sqlite3_expanded_sql may
  // return null, and its result must be freed with sqlite3_free.
  static int onProfile(unsigned /*event*/, void* self, void* statement, void* /*elapsed*/) {
    auto* stmt = static_cast<sqlite3_stmt*>(statement);
    char* bound = sqlite3_expanded_sql(stmt);
    static_cast<StatementLog*>(self)->run_.push_back(
        {sqlite3_sql(stmt), bound != nullptr ? bound : "",
         sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1),
         sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1)});
    sqlite3_free(bound);
    return 0;
  }

  sqlite3* db_;
  std::vector<RunStatement> run_;
};

// Plans the statement's text with its values bound and collects column 3 of each plan row, the
// detail text.
std::vector<std::string> queryPlan(SqliteConnection& connection, const std::string& bound) {
  Result<SqliteStatement> explain = connection.prepare("EXPLAIN QUERY PLAN " + bound);
  EXPECT_TRUE(explain.ok()) << bound << ": " << (explain.ok() ? "" : explain.error());
  std::vector<std::string> plan;
  if (!explain.ok()) return plan;
  for (;;) {
    Result<bool> row = explain.value().step();
    if (!row.ok() || !row.value()) break;
    plan.push_back(explain.value().columnText(3));
  }
  return plan;
}

// Today's day for the sale; past days are generated before it.
constexpr const char* kToday = "2024-05-20";

// A store whose today holds `todays` tickets (with the day's serial and total), after `pastDays`
// closed days of 40 tickets, a commission and an expense each, as a venue's years pile up.
std::unique_ptr<RecordDatabase> storeWithHistory(const fs::path& file, int pastDays, int todays) {
  std::unique_ptr<RecordDatabase> db = std::move(RecordDatabase::open(file).value());
  // Distinct days before kToday: 28 to a month, from 2021.
  const auto pastDay = [](int n) {
    std::array<char, 16> text{};
    // n = 0 gives 2021-01-01, n = 28 gives 2021-02-01 and n = 336 gives 2022-01-01. The last of
    // 700 days, n = 699, gives 2023-01-28, still before kToday.
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", 2021 + n / 336, 1 + n / 28 % 12,
                  1 + n % 28);
    return std::string(text.data());
  };
  RecordBatch batch;
  int id = 0;
  // The shared id counter keeps ids unique across kinds. The serial and day_total ids are the day
  // as yyyymmdd, and only past days get a day_close.
  const auto day = [&](const std::string& date, int tickets) {
    const std::string compact = date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2);
    for (int k = 0; k < tickets; ++k) {
      batch.push_back(put("transaction", "t" + std::to_string(++id), date, "VGlja2V0"));
    }
    batch.push_back(put("commission", "c" + std::to_string(++id), date, "RW50cnk="));
    batch.push_back(put("expense", "e" + std::to_string(++id), date, "RW50cnk="));
    batch.push_back(put("serial", compact, date, "U2VyaWFs"));
    batch.push_back(put("day_total", compact, date, "VG90YWw="));
    if (date != kToday)
      batch.push_back(put("day_close", "z" + std::to_string(++id), date, "Q2xvc2U="));
  };
  for (int n = 0; n < pastDays; ++n) day(pastDay(n), 40);
  day(kToday, todays);
  // The whole history goes in one batch: 700 days of 45 operations each make 31500.
  const Status applied = db->apply(batch);
  EXPECT_TRUE(applied.ok()) << applied.error();
  return db;
}

// What the counter asks of the database for one ticket, in its order (pages: store/tickets.ts
// addTransaction, then counter/dayCache.ts ticketsOnTop): the day's closes and reopens, serial
// and total, the batch of serial, ticket and total under their guards, then the day's newest
// tickets and its count.
std::vector<RunStatement> sellOneTicket(RecordDatabase& db) {
  // The log is installed before the first statement of the sale, so its counters start from zero.
  StatementLog log(db.connection());
  const DayRange today{kToday, kToday};
  EXPECT_TRUE(db.query("day_close", today, std::nullopt, 1000).ok());
  EXPECT_TRUE(db.query("day_reopen", today, std::nullopt, 1000).ok());
  const std::optional<std::string> serial = db.read("serial", "20240520").value();
  const std::optional<std::string> total = db.read("day_total", "20240520").value();
  // The guards expect the bodies just read, so the guarded puts apply.
  const Status sold = db.apply({guarded(put("serial", "20240520", kToday, "U2VyaWFsMg=="), serial),
                                put("transaction", "sold", kToday, "U29sZA=="),
                                guarded(put("day_total", "20240520", kToday, "VG90YWwy"), total)});
  EXPECT_TRUE(sold.ok()) << sold.error();
  EXPECT_TRUE(db.query("transaction", today, std::nullopt, 16).ok());
  EXPECT_TRUE(db.count("transaction", today).ok());
  return log.take();
}

// A venue's years must not slow the counter down: every statement of a sale finds its rows
// through an index, sorts nothing, and does as much with years stored as with none.
TEST(TicketPathStatements, UseAnIndexAndTouchTheSameRowsWithYearsStoredAsWithNone) {
  TemporaryFolder folder;
  std::unique_ptr<RecordDatabase> fresh = storeWithHistory(folder.path() / "fresh.db", 0, 30);
  // Both stores hold 30 tickets today, so the sale's own work is the same and only the 700 past
  // days differ.
  std::unique_ptr<RecordDatabase> years = storeWithHistory(folder.path() / "years.db", 700, 30);
  const std::vector<RunStatement> withNone = sellOneTicket(*fresh);
  const std::vector<RunStatement> withYears = sellOneTicket(*years);

  // Both sales must run the same statements in the same order.
  ASSERT_EQ(withYears.size(), withNone.size());
  int searches = 0;
  for (std::size_t i = 0; i < withYears.size(); ++i) {
    const RunStatement& run = withYears[i];
    SCOPED_TRACE(run.bound);
    EXPECT_EQ(run.sql, withNone[i].sql);
    // No statement of the sale visits rows through a full scan.
    EXPECT_EQ(run.scanSteps, 0);
    // With years stored, each statement takes the same number of steps as with none.
    EXPECT_EQ(run.steps, withNone[i].steps) << "a statement of the sale did more with years stored";
    // Every plan row is checked: no SCAN, no TEMP B-TREE for sorting, and each SEARCH must name an
    // index or key with USING.
    for (const std::string& step : queryPlan(years->connection(), run.bound)) {
      EXPECT_NE(step.rfind("SCAN", 0), 0u) << step;
      EXPECT_EQ(step.find("TEMP B-TREE"), std::string::npos) << step;
      if (step.rfind("SEARCH", 0) == 0) {
        ++searches;
        EXPECT_NE(step.find("USING"), std::string::npos) << step;
      }
    }
  }
  // The closes and reopens, reads of serial and total, the guards, the upserts' conflict
  // targets, the page, the count.
  EXPECT_GE(searches, 7);
}

}  // namespace
}  // namespace duzov::testing
