/*
 * Exercises the host's backup commands end to end through HostTest's call helper: record_backup
 * copies the record database into the backup folder, list_backup_files and check_backup_file
 * inspect that folder, and restore_backup_file brings chosen kinds back from a copy. The fixture's
 * helpers wrap these commands, so each test reads as a sequence of writes, backups, damage done to
 * copied files, and checks of what the records hold afterwards. Several tests damage files on
 * purpose, either by zeroing whole 4096-byte pages or by overwriting the live database inside
 * restartRecords' callback. Every refusal they provoke must name the full path of the file
 * concerned.
 */
#include "backups/record_backups.hpp"

#include <gtest/gtest.h>

#include "test_host.hpp"

namespace duzov::testing {
namespace {

class RecordBackupTest : public HostTest {
 protected:
  // Returns the file name the backup command answered with. It returns an empty string after
  // recording a failure when the call failed or answered something other than a string, so get is
  // never reached on a null or error answer.
  std::string backUp() {
    Result<json> made = call("record_backup");
    EXPECT_TRUE(made.ok()) << made.error();
    if (!made.ok() || !made.value().is_string()) {
      ADD_FAILURE() << "no backup was made";
      return {};
    }
    return made.value().get<std::string>();
  }

  // probeKinds is passed on as one comma-separated text; with the default empty text the check
  // answers a null probe, as the good-backup test asserts.
  Result<json> check(const std::string& filename, const std::string& probeKinds = "") {
    return call("check_backup_file", {{"filename", filename}, {"probeKinds", probeKinds}});
  }

  // Lists one kind's ids over all days in a single page, in the order the query returns them.
  // Empty fromDay, toDay and cursor leave both sides and the start open, and the limit of 10000 is
  // above the 301 rows the largest test here reads back through it.
  std::vector<std::string> ids(const std::string& kind) {
    Result<json> page =
        call("record_query",
             {{"kind", kind}, {"fromDay", ""}, {"toDay", ""}, {"cursor", ""}, {"limit", "10000"}});
    EXPECT_TRUE(page.ok()) << page.error();
    std::vector<std::string> found;
    if (page.ok()) {
      for (const json& row : page.value()["rows"]) found.push_back(row["id"]);
    }
    return found;
  }

  // A batch of three tickets, all on one day.
  json threeTickets(int batch) {
    // Ids are "<batch>-<n>", so batch 4 yields "4-0", "4-1" and "4-2"; the first test expects
    // "4-2" as the probe of a backup taken after batch 4.
    json ops = json::array();
    for (int n = 0; n < 3; ++n) {
      ops.push_back(putOp("transaction", std::to_string(batch) + "-" + std::to_string(n),
                          "2024-05-01", "dGlja2V0"));
    }
    return ops;
  }

  std::pair<std::string, json> writeCall(const json& ops) {
    // The operations are dumped to one JSON text under "batch", the same shape the
    // damaged-database test builds by hand.
    return {"record_write", {{"batch", ops.dump()}}};
  }
};

// Pages of a file overwritten with zeros: no valid b-tree page has page type 0.
void zeroPages(const fs::path& file, int firstPage, int lastPage) {
  std::string bytes = readBytes(file);
  constexpr std::size_t kPage = 4096;
  // Page n covers bytes n*4096 up to (n+1)*4096, so zeroing pages 10 to 14 needs a file of at
  // least 15 * 4096 = 61440 bytes. A failed ASSERT returns only from this void helper, and the
  // calling test carries on.
  ASSERT_GE(bytes.size(), (lastPage + 1) * kPage) << file;
  std::fill(bytes.begin() + firstPage * kPage, bytes.begin() + (lastPage + 1) * kPage, '\0');
  writeBytes(file, bytes);
}

// Each body is 300 copies of one capital letter cycling with the row number, so row 27 gets 'B'.
// With 300 rows that is 90000 bytes of bodies, more than the 61440 bytes zeroPages needs for pages
// 10 to 14.
json manyRows(int count, const std::string& kind) {
  json ops = json::array();
  for (int n = 0; n < count; ++n) {
    ops.push_back(
        putOp(kind, "row-" + std::to_string(n), "2024-05-01", std::string(300, 'A' + n % 26)));
  }
  return ops;
}

// The ten write batches and the backup go out in one callAll, so writes queued after the backup
// may run while it is being made. The copy must still hold exactly the 15 tickets of batches 0 to
// 4, while the live records end with all 30.
TEST_F(RecordBackupTest, ABackupHoldsExactlyTheWritesBeforeItWhileLaterOnesGoOn) {
  std::vector<std::pair<std::string, json>> calls;
  for (int batch = 0; batch < 5; ++batch) calls.push_back(writeCall(threeTickets(batch)));
  calls.push_back({"record_backup", json::object()});
  for (int batch = 5; batch < 10; ++batch) calls.push_back(writeCall(threeTickets(batch)));

  const std::vector<Result<json>> replies = callAll(calls);
  ASSERT_EQ(replies.size(), calls.size());
  for (const Result<json>& reply : replies) ASSERT_TRUE(reply.ok()) << reply.error();
  // The backup's reply is at index 5 because five writeCalls precede it in calls.
  const std::string name = replies[5].value().get<std::string>();
  // The name must be one backupMoment can read a moment from.
  EXPECT_EQ(backupMoment(name).has_value(), true) << name;

  const Result<json> checked = check(name, "transaction");
  ASSERT_TRUE(checked.ok()) << checked.error();
  EXPECT_EQ(checked.value()["format"], "database");
  EXPECT_EQ(checked.value()["rows"], 15);
  EXPECT_EQ(checked.value()["probe"],
            (json{{"kind", "transaction"}, {"id", "4-2"}, {"body", "dGlja2V0"}}));
  // The copy stands alone: no log or lock file beside it.
  EXPECT_FALSE(fs::exists(backupDir() / (name + "-wal")));
  // 30 = ten batches of three: the writes queued after the backup were applied as well.
  EXPECT_EQ(ids("transaction").size(), 30u);
}

// The second record_backup answers null because nothing was written since the first, and
// restartRecords must not change that. Only after another write is a new file made.
TEST_F(RecordBackupTest, NothingChangedMeansNoNewBackupAlsoAfterARestart) {
  ASSERT_TRUE(write(threeTickets(1)).ok());
  const std::string first = backUp();
  EXPECT_EQ(call("record_backup").value(), json(nullptr));
  restartRecords();
  EXPECT_EQ(call("record_backup").value(), json(nullptr));

  ASSERT_TRUE(write(threeTickets(2)).ok());
  const std::string second = backUp();
  // backupMoment returns an optional, and the comparison orders the two moments so that the second
  // backup is strictly later.
  EXPECT_GT(backupMoment(second), backupMoment(first));
  // The listing is newest first, so second comes before first.
  EXPECT_EQ(call("list_backup_files").value(), json::array({second, first}));
}

// A file saved under a backup-style name one second (1000 ms) after the first backup does not
// count as the newest record backup. The next record_backup therefore still makes a file, and its
// moment must be later than that of the text file.
TEST_F(RecordBackupTest, ANewerTextBackupDoesNotStandForTheRecords) {
  ASSERT_TRUE(write(threeTickets(1)).ok());
  const std::string first = backUp();
  const std::string text = backupName(*backupMoment(first) + 1000);
  ASSERT_TRUE(call("save_backup_file", {{"filename", text}, {"data", "U2FsdGVkX1+x"}}).ok());
  const std::string second = backUp();
  EXPECT_GT(backupMoment(second), backupMoment(text));
}

// Twelve placeholder backups one second apart in early 2020, plus two files of the user's own.
// After one new backup the three oldest placeholders are gone and the ten newest backup-named
// files remain: the new one and old[3] to old[11].
TEST_F(RecordBackupTest, OlderBackupsBeyondTheRuleArePrunedAndOtherFilesStay) {
  fs::create_directories(backupDir());
  std::vector<std::string> old;
  for (int n = 0; n < 12; ++n) {
    old.push_back(backupName(1577836800000 + n * 1000));  // January 2020
    writeBytes(backupDir() / old.back(), "old");
  }
  writeBytes(backupDir() / "notes.bak", "mine");
  // notes.txt is neither listed nor pruned, whereas notes.bak is listed.
  writeBytes(backupDir() / "notes.txt", "mine");
  ASSERT_TRUE(write(threeTickets(1)).ok());
  const std::string made = backUp();

  std::vector<std::string> expected{made, "notes.bak"};
  // Walks from old[11] down to old[3]: nine survivors that, with made, give ten backup-named
  // files, plus notes.bak for eleven entries.
  for (int n = 11; n >= 3; --n) expected.push_back(old[n]);
  std::vector<std::string> listed = call("list_backup_files").value();
  // Sorting both sides makes the comparison independent of the listing's order.
  std::sort(listed.begin(), listed.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
  EXPECT_TRUE(fs::exists(backupDir() / "notes.txt"));
}

TEST_F(RecordBackupTest, CheckTellsAGoodBackupFromADamagedTextMissingOrForeignFile) {
  ASSERT_TRUE(write(manyRows(300, "transaction")).ok());
  ASSERT_TRUE(write(json::array({putOp("settings", "local", "", "c2V0")})).ok());
  const std::string good = backUp();

  // 300 transactions and one settings row give rows 301. The commission kind has no rows, and the
  // probe answers the settings row even though transactions are also present.
  const Result<json> probed = check(good, "commission,settings,transaction");
  ASSERT_TRUE(probed.ok()) << probed.error();
  EXPECT_EQ(probed.value(),
            (json{{"format", "database"},
                  {"rows", 301},
                  {"probe", {{"kind", "settings"}, {"id", "local"}, {"body", "c2V0"}}}}));
  // An empty probe list, or one that names only kinds without rows, gives a null probe rather than
  // an error.
  EXPECT_EQ(check(good, "").value()["probe"], json(nullptr));
  EXPECT_EQ(check(good, "commission").value()["probe"], json(nullptr));

  fs::copy_file(backupDir() / good, backupDir() / "damaged.bak");
  // The damaged copy keeps a valid header, but pages 10 to 14 hold only zeros.
  zeroPages(backupDir() / "damaged.bak", 10, 14);
  // A text file of this kind is classified as format "document", with no rows or probe.
  writeBytes(backupDir() / "seed.bak", "U2FsdGVkX19zZWVkIGJhY2t1cA==");
  writeBytes(backupDir() / "empty.bak", "");
  writeBytes(backupDir() / "binary.bak", std::string("\x89PNG\r\n\x1A\n\xFF\xFE", 10));
  {
    // The inner block closes the connection before the check opens the file. The result is a valid
    // SQLite database without the record tables.
    auto foreign =
        SqliteConnection::open(backupDir() / "foreign.bak", SqliteConnection::Mode::create);
    ASSERT_TRUE(foreign.ok());
    ASSERT_TRUE(foreign.value()->execute("CREATE TABLE notes(text)").ok());
  }
  EXPECT_EQ(check("seed.bak").value(), (json{{"format", "document"}}));
  // Each refusal must contain the file's full path in the backup folder, even for absent.bak,
  // which does not exist.
  for (const char* bad : {"damaged.bak", "empty.bak", "binary.bak", "foreign.bak", "absent.bak"}) {
    const Result<json> answer = check(bad, "transaction");
    ASSERT_FALSE(answer.ok()) << bad;
    EXPECT_NE(answer.error().find((backupDir() / bad).string()), std::string::npos)
        << answer.error();
  }
}

// The backup holds t1, t2, t0, settings and c1. After it, t3 is added, t1 and settings change, e1
// is added and c1 is deleted. Restoring transaction, expense and commission undoes all of those
// except the settings change.
TEST_F(RecordBackupTest, RestoreReplacesTheChosenKindsAndLeavesTheOthers) {
  ASSERT_TRUE(write(json::array({putOp("transaction", "t1", "2024-05-01", "MQ=="),
                                 putOp("transaction", "t2", "2024-05-02", "Mg=="),
                                 putOp("transaction", "t0", "2024-05-01", "MA=="),
                                 putOp("settings", "local", "", "QQ=="),
                                 putOp("commission", "c1", "2024-05-01", "Yw==")}))
                  .ok());
  const std::string saved = backUp();
  ASSERT_TRUE(write(json::array({putOp("transaction", "t3", "2024-05-03", "Mw=="),
                                 putOp("transaction", "t1", "2024-05-01", "changed"),
                                 putOp("settings", "local", "", "Qg=="),
                                 putOp("expense", "e1", "2024-05-03", "ZQ=="),
                                 json{{"op", "delete"}, {"kind", "commission"}, {"id", "c1"}}}))
                  .ok());

  ASSERT_EQ(call("restore_backup_file",
                 {{"filename", saved}, {"kinds", "transaction,expense,commission"}})
                .value(),
            json(nullptr));
  // Newest day first: t2 on 05-02 leads, then on 05-01 t0, inserted after t1, comes before it. t3
  // exists only after the backup, so it is gone.
  EXPECT_EQ(ids("transaction"), (std::vector<std::string>{"t2", "t0", "t1"}));
  EXPECT_EQ(call("record_read", {{"kind", "transaction"}, {"id", "t1"}}).value(), "MQ==");
  // The backup held no expense rows, so restoring the kind empties it.
  EXPECT_TRUE(ids("expense").empty());
  EXPECT_EQ(ids("commission"), std::vector<std::string>{"c1"});
  // settings was not among the restored kinds, so it keeps the later body.
  EXPECT_EQ(call("record_read", {{"kind", "settings"}, {"id", "local"}}).value(), "Qg==");
  // A restore is a change: the next backup is made.
  EXPECT_NE(call("record_backup").value(), json(nullptr));
}

// A void and a reprint are rows of kinds of their own beside the tickets: a void takes its
// ticket's id, so a second void of one ticket is refused, and a restore of the kinds the
// pages name brings both back with the tickets they point at.
TEST_F(RecordBackupTest, VoidsAndReprintsAreWrittenOnceCheckedAndRestoredWithTheirTickets) {
  json firstVoid = putOp("ticket_void", "t1", "2024-05-01", "dm9pZA==");
  // A null expect makes the put apply only while no ticket_void row t1 exists, which is why the
  // copied secondVoid is refused.
  firstVoid["expect"] = nullptr;
  ASSERT_TRUE(write(json::array({putOp("transaction", "t1", "2024-05-01", "MQ=="),
                                 putOp("transaction", "t2", "2024-05-01", "Mg=="),
                                 putOp("reprint", "r1", "2024-05-01", "cg=="), firstVoid}))
                  .ok());
  json secondVoid = firstVoid;
  secondVoid["body"] = "YWdhaW4=";
  // The refused second void leaves the first one's body in place.
  EXPECT_FALSE(write(json::array({secondVoid})).ok());
  EXPECT_EQ(call("record_read", {{"kind", "ticket_void"}, {"id", "t1"}}).value(), "dm9pZA==");

  const std::string saved = backUp();
  const Result<json> probed = check(saved, "ticket_void,reprint");
  ASSERT_TRUE(probed.ok()) << probed.error();
  // 4 rows: two transactions, one reprint and one void.
  EXPECT_EQ(probed.value()["rows"], 4);

  json laterVoid = putOp("ticket_void", "t2", "2024-05-01", "bGF0ZXI=");
  ASSERT_TRUE(write(json::array({laterVoid, putOp("reprint", "r2", "2024-05-02", "cjI=")})).ok());
  // Restoring every listed kind drops the later void of t2 and reprint r2 and brings back the
  // saved state.
  ASSERT_EQ(call("restore_backup_file",
                 {{"filename", saved},
                  {"kinds",
                   "settings,credentials,transaction,day_total,ticket_void,reprint,commission,"
                   "expense"}})
                .value(),
            json(nullptr));
  EXPECT_EQ(ids("ticket_void"), std::vector<std::string>{"t1"});
  EXPECT_EQ(ids("reprint"), std::vector<std::string>{"r1"});
  EXPECT_EQ(ids("transaction"), (std::vector<std::string>{"t2", "t1"}));
}

// A restore opens the backup through an SQLite URI, where these characters mean something.
TEST_F(RecordBackupTest, ABackupFolderWithSpecialCharactersWorksForBackupAndRestore) {
  // Builds a folder name holding a space, ?, #, a %20 sequence, &, = and ;.
  const fs::path folder = root.path() / "my backups ?#%20&=;";
  ASSERT_TRUE(call("set_data_paths", {{"dbDir", ""}, {"backupDir", folder.string()}}).ok());
  ASSERT_TRUE(write(json::array({putOp("settings", "local", "", "QQ==")})).ok());
  const std::string saved = backUp();
  EXPECT_TRUE(fs::exists(folder / saved));
  ASSERT_TRUE(write(json::array({putOp("settings", "local", "", "Qg==")})).ok());
  const Result<json> restored =
      call("restore_backup_file", {{"filename", saved}, {"kinds", "settings"}});
  ASSERT_TRUE(restored.ok()) << restored.error();
  // The restore read the settings row saved from the oddly named folder.
  EXPECT_EQ(call("record_read", {{"kind", "settings"}, {"id", "local"}}).value(), "QQ==");
}

// Restores from a damaged copy, from a text-format file and from an absent file must each fail,
// naming the file, and leave the records as they were.
TEST_F(RecordBackupTest, ABackupThatFailsItsCheckIsNotRestored) {
  ASSERT_TRUE(write(manyRows(300, "transaction")).ok());
  const std::string good = backUp();
  ASSERT_TRUE(write(json::array({putOp("transaction", "late", "2024-05-02", "bGF0ZQ==")})).ok());
  fs::copy_file(backupDir() / good, backupDir() / "damaged.bak");
  zeroPages(backupDir() / "damaged.bak", 10, 14);
  writeBytes(backupDir() / "seed.bak", "U2FsdGVkX19zZWVkIGJhY2t1cA==");

  for (const char* bad : {"damaged.bak", "seed.bak", "absent.bak"}) {
    const Result<json> answer =
        call("restore_backup_file", {{"filename", bad}, {"kinds", "transaction"}});
    ASSERT_FALSE(answer.ok()) << bad;
    EXPECT_NE(answer.error().find((backupDir() / bad).string()), std::string::npos)
        << answer.error();
  }
  // 301 = the 300 saved rows plus "late", written after the backup, so no refused restore took
  // effect.
  EXPECT_EQ(ids("transaction").size(), 301u);
}

// Found by fuzzing: a backup edited with an SQLite tool passed its check with rows that
// record_write refuses (an id that is not UTF-8, a day that is a number), and a restore brought
// them in, where the pages could neither read them back as they are nor page past them.
TEST_F(RecordBackupTest, ABackupWhoseRowsBreakTheRecordRulesFailsItsCheckAndIsNotRestored) {
  ASSERT_TRUE(write(json::array({putOp("transaction", "t1", "2024-05-01", "MQ=="),
                                 putOp("transaction", "t2", "2024-05-02", "text body")}))
                  .ok());
  const std::string good = backUp();
  // Each edit breaks one rule in a copy of the good backup. The last two rebuild the records table
  // without constraints so that a NULL created, or the same record twice, can be stored at all.
  const std::pair<const char*, const char*> edits[] = {
      {"id_not_utf8", "UPDATE records SET id = CAST(x'ff41' AS TEXT) WHERE id = 't1'"},
      {"id_as_bytes", "UPDATE records SET id = x'7431' WHERE id = 't1'"},
      {"day_as_number", "UPDATE records SET day = 20240501 WHERE id = 't1'"},
      {"kind_in_capitals", "UPDATE records SET kind = 'Transaction' WHERE id = 't1'"},
      {"created_too_long", "UPDATE records SET created = printf('%041d', 0) WHERE id = 't1'"},
      {"body_as_number", "UPDATE records SET body = 5 WHERE id = 't2'"},
      {"body_not_utf8", "UPDATE records SET body = CAST(x'ff' AS TEXT) WHERE id = 't2'"},
      {"null_in_a_table_without_constraints",
       "CREATE TABLE loose(seq INTEGER PRIMARY KEY, kind, id, day, created, body);"
       "INSERT INTO loose SELECT seq, kind, id, day, NULL, body FROM records;"
       "DROP TABLE records; ALTER TABLE loose RENAME TO records"},
      {"a_record_twice_in_a_table_without_constraints",
       "CREATE TABLE loose(seq INTEGER PRIMARY KEY, kind, id, day, created, body);"
       "INSERT INTO loose(kind, id, day, created, body) SELECT kind, 't1', day, created, body "
       "FROM records; DROP TABLE records; ALTER TABLE loose RENAME TO records"},
  };
  for (const auto& [name, edit] : edits) {
    const std::string file = std::string(name) + ".bak";
    fs::copy_file(backupDir() / good, backupDir() / file);
    {
      auto copy = SqliteConnection::open(backupDir() / file, SqliteConnection::Mode::readWrite);
      ASSERT_TRUE(copy.ok());
      ASSERT_TRUE(copy.value()->execute(edit).ok()) << name;
    }
    const Result<json> checked = check(file, "transaction");
    // On an unexpected success the message prints what the check answered.
    ASSERT_FALSE(checked.ok()) << name << ": " << checked.value();
    EXPECT_NE(checked.error().find((backupDir() / file).string()), std::string::npos)
        << checked.error();
    EXPECT_FALSE(call("restore_backup_file", {{"filename", file}, {"kinds", "transaction"}}).ok())
        << name;
  }
  // No refused restore touched the live records, and the good backup still checks with 2 rows, so
  // only the copies were edited.
  EXPECT_EQ(ids("transaction"), (std::vector<std::string>{"t2", "t1"}));
  EXPECT_EQ(check(good, "transaction").value()["rows"], 2);
}

TEST_F(RecordBackupTest, ADamagedDatabaseIsKeptRefusesWritesAndARestoreReplacesItWhole) {
  ASSERT_TRUE(write(json::array({putOp("transaction", "t1", "2024-05-01", "MQ=="),
                                 putOp("settings", "local", "", "QQ==")}))
                  .ok());
  const std::string saved = backUp();
  const std::string garbage = "this is not a database" + std::string(5000, '#');
  // The callback runs while the records are stopped and replaces the file with text followed by
  // 5000 '#' bytes.
  restartRecords([&] { writeBytes(recordFile(), garbage); });

  const Result<json> status = call("record_status");
  ASSERT_TRUE(status.ok()) << status.error();
  EXPECT_EQ(status.value()["state"], "damaged");
  EXPECT_EQ(status.value()["file"], recordFile().string());
  EXPECT_NE(status.value()["reason"].get<std::string>().find(recordFile().string()),
            std::string::npos);
  // Writing, reading and backing up are each refused with the file's path and the "Restore a
  // backup" hint.
  for (const auto& [command, args] : std::vector<std::pair<std::string, json>>{
           {"record_write",
            {{"batch", json::array({putOp("settings", "local", "", "Qg==")}).dump()}}},
           {"record_read", {{"kind", "settings"}, {"id", "local"}}},
           {"record_backup", json::object()}}) {
    const Result<json> refused = call(command, args);
    ASSERT_FALSE(refused.ok()) << command;
    EXPECT_NE(refused.error().find(recordFile().string()), std::string::npos) << refused.error();
    EXPECT_NE(refused.error().find("Restore a backup"), std::string::npos) << refused.error();
  }
  // The refusals leave the damaged file byte for byte as it was.
  EXPECT_EQ(readBytes(recordFile()), garbage);

  // Whatever kinds are asked for, the backup becomes the database whole.
  ASSERT_EQ(call("restore_backup_file", {{"filename", saved}, {"kinds", "settings"}}).value(),
            json(nullptr));
  // The restore brings the database back to ready, with both the transaction and the settings row.
  EXPECT_EQ(call("record_status").value()["state"], "ready");
  EXPECT_EQ(ids("transaction"), std::vector<std::string>{"t1"});
  EXPECT_EQ(call("record_read", {{"kind", "settings"}, {"id", "local"}}).value(), "QQ==");
  // The damaged file is kept beside the data under a ".damaged-" name ending in .db, exactly once
  // and with its bytes unchanged.
  const std::vector<fs::path> aside = entriesStartingWith(dataDir(), "morvane-records.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(aside[0].extension(), ".db");
  EXPECT_EQ(readBytes(aside[0]), garbage);
}

TEST_F(RecordBackupTest, DamageMetByAStatementMovesTheDatabaseToDamagedAndKeepsTheFile) {
  // 2000 rows of 300-byte bodies amount to 600000 bytes, more than the 91 * 4096 = 372736 bytes
  // zeroPages needs for pages 60 to 90.
  ASSERT_TRUE(write(manyRows(2000, "transaction")).ok());
  std::string damaged;
  restartRecords([&] {
    zeroPages(recordFile(), 60, 90);
    damaged = readBytes(recordFile());
  });
  // Opening reads only the header and the schema, so the damage is not seen yet.
  EXPECT_EQ(call("record_status").value()["state"], "ready");
  // A full query of all 2000 rows reaches the zeroed pages and fails, naming the file.
  const Result<json> query = call("record_query", {{"kind", "transaction"},
                                                   {"fromDay", ""},
                                                   {"toDay", ""},
                                                   {"cursor", ""},
                                                   {"limit", "10000"}});
  ASSERT_FALSE(query.ok());
  EXPECT_NE(query.error().find(recordFile().string()), std::string::npos) << query.error();

  const Result<json> status = call("record_status");
  // The failing statement, not the open, moves the state to damaged, and writes are refused from
  // then on.
  EXPECT_EQ(status.value()["state"], "damaged");
  EXPECT_FALSE(write(json::array({putOp("settings", "local", "", "QQ==")})).ok());
  restartRecords();
  // The file keeps its damaged bytes across the restart.
  EXPECT_EQ(readBytes(recordFile()), damaged);
}

}  // namespace
}  // namespace duzov::testing
