// A backup file as a person can leave it in the backup folder: a copy of the record database
// whose rows were edited with any SQLite tool (any value of any type in any column, or a table
// without the database's constraints), or any bytes at all. check_backup_file and
// restore_backup_file run on it through the bridge's dispatcher. A backup that passes the check
// restores; a restore that fails changes nothing; a restore that succeeds changes only the
// chosen kinds, and the pages can read back every row it brought.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/utf8_text.hpp"
#include "record_harness.hpp"
#include "records/database_copy.hpp"
#include "records/record_fields.hpp"

using namespace duzov;
using namespace duzov::fuzzing;

namespace {

constexpr const char* kBackupName = "backup_1700000000000.bak";
constexpr const char* kRestoredKinds = "transaction,expense";
constexpr std::array<const char*, 4> kKinds{"transaction", "expense", "settings", "serial"};
constexpr std::size_t kMostRows = 6;

RecordHarness& harness() {
  static RecordHarness instance;
  return instance;
}

const RecordBatch& startingRows() {
  static const RecordBatch rows = [] {
    RecordBatch batch(4);
    batch[0] = {RecordOp::Action::put, "transaction", "t1", "2024-05-01", "", "U2FsdGVkX18=", {}};
    batch[1] = {RecordOp::Action::put, "settings", "local", "", "", "{\"x\":1}", {}};
    batch[2] = {RecordOp::Action::put, "expense", "e1", "2024-04-30", "", "text body", {}};
    batch[3] = {RecordOp::Action::put, "serial", "20240501", "", "", "3", {}};
    return batch;
  }();
  return rows;
}

// One column's value, of the type and text the input chooses.
void bindValue(FuzzedDataProvider& input, SqliteStatement& insert, int column,
               const std::string& usual) {
  switch (input.ConsumeIntegralInRange<int>(0, 9)) {
    case 0:
      insert.bindText(column, input.ConsumeRandomLengthString(48));  // any bytes as text
      break;
    case 1:
      insert.bindBlob(column, input.ConsumeRandomLengthString(48));
      break;
    case 2:
      insert.bindInteger(column, input.ConsumeIntegral<std::int64_t>());
      break;
    case 3:
      insert.bindNull(column);
      break;
    default:
      insert.bindText(column, usual);
      break;
  }
}

// A copy of the database, its rows then replaced by the input's (kind, id, day, created, body).
void writeEditedCopy(FuzzedDataProvider& input, RecordHarness& h, const fs::path& file) {
  auto source = SqliteConnection::open(h.host.recordFile(), SqliteConnection::Mode::readOnly);
  require(source.ok() && copyDatabase(*source.value(), file).ok(), "the database copies");
  auto backup = SqliteConnection::open(file, SqliteConnection::Mode::readWrite);
  require(backup.ok(), "the copy opens");
  SqliteConnection& db = *backup.value();
  const char* table = input.ConsumeBool()
                          ? "DELETE FROM records"
                          : "DROP TABLE records; CREATE TABLE records(seq INTEGER PRIMARY KEY, "
                            "kind, id, day, created, body)";
  require(db.execute(table).ok(), "the copy's rows can be replaced");
  Result<SqliteStatement> insert =
      db.prepare("INSERT INTO records(kind, id, day, created, body) VALUES (?1, ?2, ?3, ?4, ?5)");
  require(insert.ok(), "rows can be put into the copy");
  const std::size_t rows = input.ConsumeIntegralInRange<std::size_t>(0, kMostRows);
  for (std::size_t row = 0; row < rows; ++row) {
    SqliteStatement& s = insert.value();
    bindValue(input, s, 1, kKinds[input.ConsumeIntegralInRange<std::size_t>(0, kKinds.size() - 1)]);
    bindValue(input, s, 2, "r" + std::to_string(row));
    bindValue(input, s, 3, input.ConsumeBool() ? "2024-05-02" : "");
    bindValue(input, s, 4, "");
    bindValue(input, s, 5, "U2FsdGVkX19uZXc=");
    (void)s.run();  // a row the table's constraints refuse is left out
  }
}

bool withinRules(const ModelRow& row) {
  return !kindProblem(row.kind) && !idProblem(row.id) && !dayProblem(row.day) &&
         !createdProblem(row.created) && !bodyProblem(row.body);
}

void checkReplyText(const Result<json>& reply) {
  if (!reply) return;
  try {
    (void)reply.value().dump();
  } catch (const json::exception&) {
    fail("a reply holds only UTF-8 text",
         reply.value().dump(-1, ' ', false, json::error_handler_t::replace));
  }
}

void checkRestored(RecordHarness& h, const std::vector<ModelRow>& stored) {
  std::vector<ModelRow> kept;
  for (const ModelRow& row : h.model.rows()) {
    if (row.kind != "transaction" && row.kind != "expense") kept.push_back(row);
  }
  std::vector<ModelRow> others;
  for (const ModelRow& row : stored) {
    if (row.kind != "transaction" && row.kind != "expense") others.push_back(row);
  }
  require(others == kept, "a restore leaves the other kinds as they were");

  for (const char* kind : {"transaction", "expense"}) {
    std::vector<ModelRow> restored;  // newest first
    for (auto row = stored.rbegin(); row != stored.rend(); ++row) {
      if (row->kind != kind) continue;
      require(withinRules(*row), "a restored row keeps the row rules", row->id);
      restored.push_back(*row);
    }
    std::stable_sort(restored.begin(), restored.end(),
                     [](const ModelRow& a, const ModelRow& b) { return a.day > b.day; });
    std::vector<ModelRow> paged;
    std::string error;
    require(h.queryAll(kind, "", "", "2", paged, error), "the pages read a restored kind", error);
    require(paged == restored, "the pages read every restored row once, newest first", kind);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  RecordHarness& h = harness();
  h.startAfresh();
  require(h.write(batchText(startingRows())).ok(), "the starting rows are written");
  require(!h.model.apply(startingRows()), "the starting rows apply to the model");

  const fs::path file = h.host.backupDir() / kBackupName;
  std::error_code ignored;
  fs::create_directories(h.host.backupDir(), ignored);
  fs::remove(file, ignored);
  if (input.ConsumeBool()) {
    writeEditedCopy(input, h, file);
  } else {
    testing::writeBytes(file, input.ConsumeRemainingBytesAsString());
  }

  const Result<json> check = h.host.call(
      "check_backup_file", json{{"filename", kBackupName}, {"probeKinds", kRestoredKinds}});
  checkReplyText(check);
  const Result<json> restore = h.host.call(
      "restore_backup_file", json{{"filename", kBackupName}, {"kinds", kRestoredKinds}});
  checkReplyText(restore);
  const bool checkedDatabase = check.ok() && check.value()["format"] == "database";
  require(!checkedDatabase || restore.ok(), "a backup that passes the check restores",
          restore.ok() ? "" : restore.error());

  const std::vector<ModelRow> stored = h.stored();
  if (!restore) {
    require(stored == h.model.rows(), "a failed restore changes nothing", restore.error());
    return 0;
  }
  checkRestored(h, stored);
  return 0;
}
