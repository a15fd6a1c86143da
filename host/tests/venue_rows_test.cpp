/*
 * Tests the venue row functions against a real PostgreSQL database: making the schema, pushing a
 * counter's rows, pulling them back in server order, and reading the rows set aside. The fixture
 * opens one connection per test and makes the schema before anything is pushed, keeping the venue
 * id it returns. The push and pullAll helpers record a failure and hand back a placeholder, so a
 * failed call shows up as wrong counts rather than ending the test. The cases cover repeated
 * pushes, the rule each kind applies when a second counter writes an id already held, refusal of a
 * reused counter number, byte-exact bodies, and paged pulls.
 */
#include "venue/venue_rows.hpp"

#include <gtest/gtest.h>

#include "postgres_server.hpp"
#include "venue/server_schema.hpp"

namespace duzov::testing {
namespace {

// One server for the program; each test has a database of its own on it.
class VenueRowsTest : public ::testing::Test {
 protected:
  // The schema is made here because every push and pull below needs its tables; venueId is kept so
  // a test can check that making the schema again returns the same venue.
  void SetUp() override {
    Result<PostgresServer*> server = sharedPostgres();
    ASSERT_TRUE(server.ok()) << server.error();
    Result<VenueSettings> settings = server.value()->emptyVenue("G1");
    ASSERT_TRUE(settings.ok()) << settings.error();
    Result<std::unique_ptr<PgConnection>> opened = PgConnection::open(settings.value(), 10);
    ASSERT_TRUE(opened.ok()) << opened.error();
    connection = std::move(opened).value();
    Result<std::string> venue = ensureServerSchema(*connection);
    ASSERT_TRUE(venue.ok()) << venue.error();
    venueId = venue.value();
  }

  // On failure this returns an outcome of three -1s, so every count a test compares against fails
  // instead of matching by chance.
  PushOutcome push(const std::string& counter, const std::vector<VenueRow>& rows) {
    Result<PushOutcome> pushed = pushRows(*connection, counter, rows);
    EXPECT_TRUE(pushed.ok()) << (pushed.ok() ? "" : pushed.error());
    return pushed.ok() ? pushed.value() : PushOutcome{-1, -1, -1};
  }

  // Pulls from position 0 with a limit of 1000, which covers every row these tests write in one
  // page.
  std::vector<VenueRow> pullAll() {
    Result<std::vector<VenueRow>> pulled = pullRows(*connection, 0, 1000);
    EXPECT_TRUE(pulled.ok()) << (pulled.ok() ? "" : pulled.error());
    return pulled.ok() ? pulled.value() : std::vector<VenueRow>{};
  }

  // The counter is left empty because pushRows takes the counter name on its own; the pulled rows
  // carry that name, as the batch test checks with G1.
  static VenueRow row(std::int64_t seq, const std::string& kind, const std::string& id,
                      const std::string& body) {
    return VenueRow{"", seq, kind, id, "2026-12-16", "2026-12-16T09:00:00Z", body, 0};
  }

  std::unique_ptr<PgConnection> connection;
  std::string venueId;
};

TEST_F(VenueRowsTest, MakingTheSchemaAgainKeepsTheVenueAndItsRows) {
  push("G1", {row(1, "transaction", "t1", "ZK1:a")});
  Result<std::string> again = ensureServerSchema(*connection);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(again.value(), venueId);
  EXPECT_EQ(pullAll().size(), 1U);
}

TEST_F(VenueRowsTest, ASchemaOfANewerVersionIsRefusedWithWhatToDo) {
  // Marks the stored schema as version 2, above what ensureServerSchema accepts, so the error must
  // name that version and say what to do.
  ASSERT_TRUE(connection->execute("UPDATE venue_schema SET version = 2").ok());
  Result<std::string> refused = ensureServerSchema(*connection);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("schema version 2"), std::string::npos) << refused.error();
  EXPECT_NE(refused.error().find("update the program"), std::string::npos) << refused.error();
}

TEST_F(VenueRowsTest, TheSameBatchPushedTwiceChangesNothing) {
  const std::vector<VenueRow> batch{row(1, "transaction", "t1", "ZK1:one"),
                                    row(2, "settings", "local", "ZK1:prices"),
                                    row(3, "expense", "e1", "ZK1:tea")};
  const PushOutcome first = push("G1", batch);
  EXPECT_EQ(first.stored, 3);
  // The second push stores nothing: all 3 rows come back as already held.
  const PushOutcome second = push("G1", batch);
  EXPECT_EQ(second.stored, 0);
  EXPECT_EQ(second.already, 3);
  const std::vector<VenueRow> pulled = pullAll();
  ASSERT_EQ(pulled.size(), 3U);
  // Pulled rows come back in batch order, with serverSeq strictly increasing.
  for (std::size_t i = 0; i < pulled.size(); ++i) {
    EXPECT_EQ(pulled[i].counter, "G1");
    EXPECT_EQ(pulled[i].counterSeq, batch[i].counterSeq);
    EXPECT_EQ(pulled[i].body, batch[i].body);
    if (i > 0) {
      EXPECT_GT(pulled[i].serverSeq, pulled[i - 1].serverSeq);
    }
  }
  // The counter's last number is the highest counterSeq it pushed, 3 here.
  Result<std::int64_t> last = counterLastSeq(*connection, "G1");
  ASSERT_TRUE(last.ok());
  EXPECT_EQ(last.value(), 3);
}

// One case of a second counter writing an id another counter already holds, with what the server
// must then show.
struct SecondWrite {
  const char* name;
  const char* kind;
  const char* secondBody;
  std::int64_t rowsAfter;  // rows of the id on the server
  std::int64_t setAside;   // rows kept aside
  const char* newestBody;  // the body the last row of the id carries
};

class SecondWriteTest : public VenueRowsTest, public ::testing::WithParamInterface<SecondWrite> {};

// Counter G1 wrote the row first; counter G2 then writes the same id.
TEST_P(SecondWriteTest, IsSettledByTheKindsRule) {
  const SecondWrite& c = GetParam();
  // Both counters use number 1; numbers belong to each counter, so this is no clash, unlike one
  // counter reusing its own number.
  push("G1", {row(1, c.kind, "x", "ZK1:first")});
  const PushOutcome second = push("G2", {row(1, c.kind, "x", c.secondBody)});
  EXPECT_EQ(second.setAside, c.setAside);
  std::int64_t rows = 0;
  std::string newest;
  for (const VenueRow& pulled : pullAll()) {
    if (pulled.kind == c.kind && pulled.id == "x") {
      ++rows;
      newest = pulled.body;
    }
  }
  EXPECT_EQ(rows, c.rowsAfter);
  EXPECT_EQ(newest, c.newestBody);
  Result<std::vector<VenueRow>> aside = setAsideRows(*connection);
  ASSERT_TRUE(aside.ok()) << aside.error();
  ASSERT_EQ(static_cast<std::int64_t>(aside.value().size()), c.setAside);
  if (c.setAside > 0) {
    EXPECT_EQ(aside.value()[0].counter, "G2");
    EXPECT_EQ(aside.value()[0].body, c.secondBody);
  }
  // Pushing it again sets nothing more aside.
  EXPECT_EQ(push("G2", {row(1, c.kind, "x", c.secondBody)}).setAside, 0);
  EXPECT_EQ(static_cast<std::int64_t>(setAsideRows(*connection).value().size()), c.setAside);
}

// Tickets and expenses keep the first body and set a different one aside, but take an identical
// body once; settings and messaging keep both rows, and the newest comes last.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SecondWriteTest,
    ::testing::Values(
        SecondWrite{"TicketWithAnotherBodyIsSetAside", "transaction", "ZK1:second", 1, 1,
                    "ZK1:first"},
        SecondWrite{"ExpenseWithAnotherBodyIsSetAside", "expense", "ZK1:second", 1, 1, "ZK1:first"},
        SecondWrite{"TicketWithTheSameBodyIsTakenOnce", "transaction", "ZK1:first", 1, 0,
                    "ZK1:first"},
        SecondWrite{"SettingsTakeTheNewest", "settings", "ZK1:second", 2, 0, "ZK1:second"},
        SecondWrite{"MessagingTakesTheNewest", "messaging", "ZK1:second", 2, 0, "ZK1:second"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VenueRowsTest, AnotherRowUnderANumberTheServerHoldsIsRefusedWhole) {
  push("G1", {row(1, "transaction", "t1", "ZK1:one")});
  // Row 2 is new, but number 1 is already held by t1 under another id, so the whole batch is
  // refused and t2 is not stored either.
  Result<PushOutcome> refused =
      pushRows(*connection, "G1",
               {row(2, "transaction", "t2", "ZK1:two"), row(1, "transaction", "t9", "ZK1:nine")});
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("number 1 of counter G1"), std::string::npos) << refused.error();
  // Nothing of the refused batch stayed.
  EXPECT_EQ(pullAll().size(), 1U);
}

TEST_F(VenueRowsTest, BodiesTravelAsTheyWereWrittenByteForByte) {
  // Non-ASCII bytes, a literal backslash sequence and both kinds of quote must come back
  // unchanged.
  const std::string odd = std::string("ZK1:") + "\xe2\x82\xb9 \\x00 'quoted' \"double\"";
  const std::string base64 = "AAECAwQFBgcICQ==";
  push("G1", {row(1, "transaction", "t1", odd), row(2, "transaction", "t2", base64)});
  const std::vector<VenueRow> pulled = pullAll();
  ASSERT_EQ(pulled.size(), 2U);
  EXPECT_EQ(pulled[0].body, odd);
  EXPECT_EQ(pulled[1].body, base64);
}

// A batch goes to the server as arrays, so the texts an array literal gives a meaning to must
// arrive as they are, and a batch may settle its own rows against each other.
TEST_F(VenueRowsTest, ABatchGoesUpWholeWhateverItsTextsAndItsOwnRepeats) {
  std::string everyByte;
  // All 256 byte values, NUL included, as one body.
  for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  const std::vector<VenueRow> batch{
      row(1, "transaction", "quote\"back\\slash", "ZK1:{a,b}"),
      row(2, "transaction", "NULL", everyByte),
      row(3, "expense", "", "ZK1:\"}"),
      row(4, "transaction", "{,} ", "ZK1:first"),
      row(5, "transaction", "{,} ", "ZK1:second"),  // the same ticket again, another body
      row(6, "transaction", "{,} ", "ZK1:first"),   // and once more as it was first
  };
  // Rows 1 to 4 are stored; row 5 repeats ticket "{,} " with another body and is set aside; row 6
  // repeats row 4's body and counts as already held. That gives 4, 1 and 1.
  const PushOutcome pushed = push("G1", batch);
  EXPECT_EQ(pushed.stored, 4);
  EXPECT_EQ(pushed.setAside, 1);
  EXPECT_EQ(pushed.already, 1);
  const std::vector<VenueRow> pulled = pullAll();
  ASSERT_EQ(pulled.size(), 4U);
  for (std::size_t i = 0; i < pulled.size(); ++i) {
    EXPECT_EQ(pulled[i].counterSeq, batch[i].counterSeq);
    EXPECT_EQ(pulled[i].kind, batch[i].kind);
    EXPECT_EQ(pulled[i].id, batch[i].id);
    EXPECT_EQ(pulled[i].body, batch[i].body) << "row " << i;
  }
  Result<std::vector<VenueRow>> aside = setAsideRows(*connection);
  ASSERT_TRUE(aside.ok()) << aside.error();
  ASSERT_EQ(aside.value().size(), 1U);
  EXPECT_EQ(aside.value()[0].counterSeq, 5);
  EXPECT_EQ(aside.value()[0].body, "ZK1:second");
  // Pushed again, all 6 rows count as already held, the set-aside one included.
  EXPECT_EQ(push("G1", batch).already, 6) << "the whole batch again changes nothing";
}

TEST_F(VenueRowsTest, APullGoesOnFromItsPositionInPages) {
  std::vector<VenueRow> rows;
  // Seven rows pulled in pages of 3 come as 3, 3 and 1; the empty fourth page ends the loop.
  for (std::int64_t i = 1; i <= 7; ++i)
    rows.push_back(row(i, "commission", "c" + std::to_string(i), "b"));
  push("G1", rows);
  std::int64_t position = 0;
  std::vector<std::string> ids;
  for (;;) {
    Result<std::vector<VenueRow>> page = pullRows(*connection, position, 3);
    ASSERT_TRUE(page.ok()) << page.error();
    if (page.value().empty()) break;
    EXPECT_LE(page.value().size(), 3U);
    for (const VenueRow& pulled : page.value()) ids.push_back(pulled.id);
    // The next page starts after the last serverSeq seen, so no row is read twice or skipped.
    position = page.value().back().serverSeq;
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"c1", "c2", "c3", "c4", "c5", "c6", "c7"}));
}

}  // namespace
}  // namespace duzov::testing
