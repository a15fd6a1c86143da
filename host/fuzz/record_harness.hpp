#pragma once

// The record fuzz targets' host: record commands through the bridge's dispatcher against the
// database in a temporary folder, the model beside it, and checks that the two agree.

#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "record_model.hpp"

namespace duzov::fuzzing {

class RecordHarness {
 public:
  FuzzHost host;
  RecordModel model;

  // An empty database (its file made by the first command) and an empty model.
  void startAfresh() {
    if (!reader_) {
      require(host.call("record_status", json::object()).ok(), "the record database opens");
      auto opened = SqliteConnection::open(host.recordFile(), SqliteConnection::Mode::readWrite);
      require(opened.ok(), "the record database file opens", opened.ok() ? "" : opened.error());
      reader_ = std::move(opened).value();
    }
    require(reader_->execute("DELETE FROM records").ok(), "the record database empties");
    model.clear();
  }

  Result<json> write(const std::string& batch) {
    return host.call("record_write", json{{"batch", batch}});
  }

  std::vector<ModelRow> stored() { return storedRows(*reader_); }

  void requireStoredAsModel(std::string_view property, std::string_view detail) {
    require(stored() == model.rows(), property, detail);
  }

  // Every row of the kind within the days, page after page of `limit` rows; false when a page
  // is refused.
  bool queryAll(const std::string& kind, const std::string& from, const std::string& to,
                const std::string& limit, std::vector<ModelRow>& rows, std::string& error) {
    std::string cursor;
    for (int page = 0; page < 10000; ++page) {
      const Result<json> reply = host.call("record_query", json{{"kind", kind},
                                                                {"fromDay", from},
                                                                {"toDay", to},
                                                                {"cursor", cursor},
                                                                {"limit", limit}});
      if (!reply) {
        error = reply.error();
        return false;
      }
      const json& value = reply.value();
      require(value["rows"].size() <= static_cast<std::size_t>(std::stoll(limit)),
              "a page holds at most the page size");
      for (const json& row : value["rows"]) {
        rows.push_back({kind, row["id"], row["day"], row["created"], row["body"]});
      }
      if (value["next"].is_null()) return true;
      require(!value["rows"].empty(), "only a page with rows has a next page");
      cursor = value["next"].get<std::string>();
    }
    fail("paging ends", kind);
  }

 private:
  std::unique_ptr<SqliteConnection> reader_;
};

}  // namespace duzov::fuzzing
