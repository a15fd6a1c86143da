// A counter of a venue brought back from an older backup, through the host's commands on a real
// PostgreSQL server: it sells again only once it holds every ticket the server has from it, and
// gives no number twice.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "postgres_server.hpp"
#include "test_host.hpp"
#include "venue_host.hpp"

namespace duzov::testing {
namespace {

constexpr const char* kDay = "2026-12-16";
constexpr const char* kSerialId = "20261216";
// The kinds Admin, Backup restores.
constexpr const char* kRestoredKinds =
    "settings,credentials,transaction,day_total,ticket_void,reprint,day_close,day_reopen,"
    "commission,expense";

std::string numberOf(const std::string& code, int serial) {
  std::string digits = std::to_string(serial);
  digits.insert(0, digits.size() < 3 ? 3 - digits.size() : 0, '0');
  return std::string(kSerialId) + "-ZUVO-" + code + "-" + digits;
}

// This counter's highest serial among the day's tickets it holds (a ticket's body here is its
// number, where the pages seal the whole ticket).
int highestHeld(VenueHost& host, const std::string& code) {
  Result<json> page = host.call("record_query", {{"kind", "transaction"},
                                                 {"fromDay", kDay},
                                                 {"toDay", kDay},
                                                 {"cursor", ""},
                                                 {"limit", "1000"}});
  EXPECT_TRUE(page.ok()) << (page.ok() ? "" : page.error());
  if (!page) return 0;
  const std::string own = std::string(kSerialId) + "-ZUVO-" + code + "-";
  int highest = 0;
  for (const json& row : page.value()["rows"]) {
    const std::string body = row["body"].get<std::string>();
    if (body.starts_with(own)) highest = std::max(highest, std::stoi(body.substr(own.size())));
  }
  return highest;
}

// A sale as the pages make one: the day's next number follows its serial row, or, for a day
// without one, the highest of this counter's numbers among the day's tickets held; the serial
// (as it was read) and the ticket are written in one batch. Gives the number, or the refusal.
Result<std::string> sell(VenueHost& host, const std::string& code, const std::string& id) {
  Result<json> serial = host.call("record_read", {{"kind", "serial"}, {"id", kSerialId}});
  if (!serial) return Error{serial.error()};
  const int count = serial.value().is_null() ? highestHeld(host, code)
                                             : std::stoi(serial.value().get<std::string>());
  const std::string number = numberOf(code, count + 1);
  json serialPut = putOp("serial", kSerialId, kDay, std::to_string(count + 1));
  serialPut["expect"] = serial.value();
  Result<json> written = host.call(
      "record_write",
      {{"batch", json::array({serialPut, putOp("transaction", id, kDay, number)}).dump()}});
  if (!written) return Error{written.error()};
  return number;
}

class VenueRestoreTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    Result<PostgresServer*> started = sharedPostgres();
    ASSERT_TRUE(started.ok()) << started.error();
    server = started.value();
    Result<VenueSettings> venue = server->emptyVenue("G1");
    ASSERT_TRUE(venue.ok()) << venue.error();
    settings = venue.value();
    counter = std::make_unique<VenueHost>(folder.path());
    Result<json> made = counter->call("venue_create", {{"host", settings.host},
                                                       {"port", settings.port},
                                                       {"database", settings.database},
                                                       {"user", settings.user},
                                                       {"password", settings.password},
                                                       {"counter", "G1"}});
    ASSERT_TRUE(made.ok()) << made.error();
  }

  void TearDown() override {
    counter.reset();
    if (serverStopped) {
      EXPECT_TRUE(server->startAgain().ok());
    }
  }

  void stopServer() {
    ASSERT_TRUE(server->stop("fast").ok());
    serverStopped = true;
  }

  void startServer() {
    ASSERT_TRUE(server->startAgain().ok());
    serverStopped = false;
  }

  // Sells and expects the number.
  void sellsAs(const std::string& id, int serial) {
    Result<std::string> sold = sell(*counter, "G1", id);
    ASSERT_TRUE(sold.ok()) << sold.error();
    EXPECT_EQ(sold.value(), numberOf("G1", serial));
  }

  // Waits until the server holds `tickets` tickets. The status alone cannot say so: it tells
  // what waited at the sync's last round, and a sale just after a round is not counted yet.
  void allSent(std::size_t tickets) {
    counter->statusWhen(
        [](const json& s) { return s["state"] == "connected" && s["waiting"] == 0; });
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (serverNumbers().size() < tickets && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  bool holds(const std::string& id) {
    Result<json> read = counter->call("record_read", {{"kind", "transaction"}, {"id", id}});
    return read.ok() && !read.value().is_null();
  }

  // The ticket numbers the server holds, in its order.
  std::vector<std::string> serverNumbers() {
    Result<std::unique_ptr<PgConnection>> admin = PgConnection::open(settings, 10);
    EXPECT_TRUE(admin.ok()) << (admin.ok() ? "" : admin.error());
    if (!admin) return {};
    Result<PgRows> rows = admin.value()->query(
        "SELECT convert_from(body, 'UTF8') FROM venue_rows WHERE kind = 'transaction' "
        "ORDER BY server_seq",
        {});
    EXPECT_TRUE(rows.ok()) << (rows.ok() ? "" : rows.error());
    std::vector<std::string> numbers;
    if (rows) {
      for (const std::vector<std::string>& row : rows.value()) numbers.push_back(row.at(0));
    }
    return numbers;
  }

  PostgresServer* server = nullptr;
  bool serverStopped = false;
  VenueSettings settings;
  TemporaryFolder folder;
  std::unique_ptr<VenueHost> counter;
};

// false: restored over its healthy records; true: its database was damaged, and the backup
// takes its place whole (its older serials and outbox with it).
TEST_P(VenueRestoreTest, ARestoredCounterSellsOnceCaughtUpAndGivesNoNumberTwice) {
  const bool damaged = GetParam();
  sellsAs("t1", 1);
  sellsAs("t2", 2);
  allSent(2);
  Result<json> backup = counter->call("record_backup");
  ASSERT_TRUE(backup.ok()) << backup.error();
  ASSERT_TRUE(backup.value().is_string()) << backup.value().dump();
  sellsAs("t3", 3);
  sellsAs("t4", 4);
  allSent(4);

  stopServer();
  if (damaged) {
    counter.reset();
    const std::filesystem::path records = folder.path() / "app" / "data" / "morvane-records.db";
    for (const char* log : {"-wal", "-shm"}) std::filesystem::remove(records.string() + log);
    std::ofstream(records, std::ios::binary | std::ios::trunc) << std::string(5000, '#');
    counter = std::make_unique<VenueHost>(folder.path(), VenueHost::Records::damaged);
  }
  Result<json> restored = counter->call("restore_backup_file",
                                        {{"filename", backup.value()}, {"kinds", kRestoredKinds}});
  ASSERT_TRUE(restored.ok()) << restored.error();
  EXPECT_FALSE(holds("t4")) << "the backup is older than the last sale";

  // While the server is away, the sale is refused, says why, and uses no number.
  for (int attempt = 0; attempt < 2; ++attempt) {
    Result<std::string> refused = sell(*counter, "G1", "refused");
    ASSERT_FALSE(refused.ok()) << refused.value();
    EXPECT_NE(refused.error().find("restored from a backup"), std::string::npos) << refused.error();
    EXPECT_NE(refused.error().find(serverName(settings)), std::string::npos) << refused.error();
  }
  EXPECT_FALSE(holds("refused"));

  // Back on the server, the counter takes its lost tickets back and sells above them.
  startServer();
  Result<std::string> sold = Error{"not sold"};
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!sold && std::chrono::steady_clock::now() < until) {
    sold = sell(*counter, "G1", "t5");
    if (!sold) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(sold.ok()) << sold.error();
  EXPECT_EQ(sold.value(), numberOf("G1", 5));
  EXPECT_TRUE(holds("t3"));
  EXPECT_TRUE(holds("t4"));
  sellsAs("t6", 6);
  allSent(6);

  const std::vector<std::string> numbers = serverNumbers();
  EXPECT_EQ(numbers.size(), 6U);
  EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), numbers.size())
      << "a number repeats on the server";
}

INSTANTIATE_TEST_SUITE_P(Restores, VenueRestoreTest, ::testing::Values(false, true),
                         [](const auto& info) {
                           return std::string(info.param ? "OverDamagedRecords"
                                                         : "OverHealthyRecords");
                         });

}  // namespace
}  // namespace duzov::testing
