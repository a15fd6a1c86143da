#pragma once

// A counter of a venue test run as a program of its own, and what the test sells on it and
// reads back from its books: the sales written as the counter's page writes a ticket, sealed
// under the venue's key, and the shared rows of its record database.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "command_pipe_process.hpp"
#include "fake_machine.hpp"
#include "keys/data_key.hpp"
#include "keys/sealed_record.hpp"
#include "records/record_database.hpp"
#include "venue/sync_kinds.hpp"

namespace duzov::testing {

inline constexpr const char* kSaleDay = "2026-12-16";
inline constexpr const char* kSaleSerialId = "20261216";

// The time a counter's clock shows: the venue's morning, set `offset` wrong, moving on with
// the run.
inline std::string clockText(std::chrono::steady_clock::time_point start,
                             std::chrono::minutes offset) {
  const auto morning =
      std::chrono::sys_days{std::chrono::year{2026} / 12 / 16} + std::chrono::hours(10);
  const auto shown = morning + offset +
                     std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - start);
  const auto ms = std::chrono::time_point_cast<std::chrono::milliseconds>(shown);
  const std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(ms));
  std::tm parts{};
  ::gmtime_r(&seconds, &parts);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
  const auto millis = ms.time_since_epoch().count() % 1000;
  char full[48];
  std::snprintf(full, sizeof full, "%s.%03dZ", text, static_cast<int>(millis));
  return full;
}

// One counter of the venue: its folder, its program, and what the test sold on it.
struct CounterProgram {
  std::string code;
  std::chrono::minutes clockOffset{0};
  TemporaryFolder folder;
  std::unique_ptr<CommandPipeProcess> process;
  DataKey key;
  int serial = 0;                           // the number of its last ticket of the day
  std::optional<std::string> serialBody;    // the serial row it stored last, sealed
  std::map<std::string, std::string> sold;  // ticket id -> the ticket's plain text
  std::int64_t takings = 0;

  std::filesystem::path exeDir() const { return folder.path() / "app"; }
  std::filesystem::path recordFile() const { return exeDir() / "data" / "morvane-records.db"; }
};

// A sale as the counter's page writes it: the day's serial, guarded by the body it read, and
// the ticket numbered from it, both sealed under the venue's key, in one batch.
struct Sale {
  json batch;
  std::string id;
  std::string plain;
  std::string serialBody;
  std::int64_t amount = 0;
};

// The counter's next sale as its page writes it, numbered from its serial (not yet taken).
inline Sale nextSale(CounterProgram& counter, std::mt19937& random,
                     std::chrono::steady_clock::time_point start) {
  const int number = counter.serial + 1;
  char serialText[16];
  std::snprintf(serialText, sizeof serialText, "%03d", number);
  const std::string ticketNumber =
      std::string(kSaleSerialId) + "-ZUVO-" + counter.code + "-" + serialText;
  char id[40];
  std::snprintf(id, sizeof id, "%08x%08x%08x", static_cast<unsigned>(random()),
                static_cast<unsigned>(random()), static_cast<unsigned>(random()));
  const int members = 1 + static_cast<int>(random() % 6);
  const int price = 50 + 10 * static_cast<int>(random() % 20);
  const std::string created = clockText(start, counter.clockOffset);
  const json ticket{{"ticket_number", ticketNumber},
                    {"transaction_date", kSaleDay},
                    {"member_count", members},
                    {"member_price", price},
                    {"total_amount", members * price},
                    {"currency", "INR"},
                    {"payment_method", "cash"},
                    {"notes", nullptr},
                    {"id", id},
                    {"total_persons", members},
                    {"created_at", created}};
  Sale sale;
  sale.id = id;
  sale.plain = ticket.dump();
  sale.amount = static_cast<std::int64_t>(members) * price;
  sale.serialBody =
      sealRecord(counter.key, "serial", kSaleSerialId, std::to_string(number)).value();
  json serialPut{{"op", "put"},     {"kind", "serial"}, {"id", kSaleSerialId},
                 {"day", kSaleDay}, {"created", ""},    {"body", sale.serialBody}};
  serialPut["expect"] = counter.serialBody ? json(*counter.serialBody) : json(nullptr);
  const json ticketPut{
      {"op", "put"},
      {"kind", "transaction"},
      {"id", sale.id},
      {"day", kSaleDay},
      {"created", created},
      {"body", sealRecord(counter.key, "transaction", sale.id, sale.plain).value()}};
  sale.batch = json::array({serialPut, ticketPut});
  return sale;
}

struct HeldRow {
  std::string kind, id, day, created, body;
};

// The rows of the shared kinds a counter's database holds, by kind and id.
inline std::vector<HeldRow> sharedRows(const CounterProgram& counter) {
  std::vector<HeldRow> rows;
  Result<std::unique_ptr<SqliteConnection>> opened =
      SqliteConnection::open(counter.recordFile(), SqliteConnection::Mode::readOnly);
  if (!opened) {
    ADD_FAILURE() << opened.error();
    return rows;
  }
  std::string kinds;
  for (const std::string_view kind : sharedKinds()) {
    kinds += std::string(kinds.empty() ? "'" : ",'") + std::string(kind) + "'";
  }
  Result<SqliteStatement> select =
      opened.value()->prepare("SELECT kind, id, day, created, body FROM records WHERE kind IN (" +
                              kinds + ") ORDER BY kind, id");
  if (!select) {
    ADD_FAILURE() << select.error();
    return rows;
  }
  for (;;) {
    Result<bool> row = select.value().step();
    if (!row) ADD_FAILURE() << row.error();
    if (!row || !row.value()) break;
    SqliteStatement& found = select.value();
    rows.push_back({found.columnText(0), found.columnText(1), found.columnText(2),
                    found.columnText(3), columnBody(found, 4)});
  }
  return rows;
}

inline std::size_t digest(const std::vector<HeldRow>& rows) {
  std::string all;
  for (const HeldRow& row : rows) {
    all += row.kind + '\n' + row.id + '\n' + row.day + '\n' + row.created + '\n' + row.body + '\n';
  }
  return std::hash<std::string>{}(all);
}

}  // namespace duzov::testing
