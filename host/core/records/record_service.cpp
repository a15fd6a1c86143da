/*
 * Runs record commands on the database lane and backup copies on the backup lane, and posts every
 * reply back to the main thread through answer. start blocks its caller until the database thread
 * has followed the folder choice. backUp works in two steps: it takes a snapshot on the database
 * lane, so that every earlier command is already in the file, and then it copies that snapshot on
 * the backup lane. guarded turns a thrown std::exception into an Error, so each command gets its
 * reply even when it throws.
 */
#include "records/record_service.hpp"

#include <exception>
#include <future>
#include <optional>
#include <utility>

#include "backups/backup_keeping.hpp"
#include "backups/record_backups.hpp"
#include "base/wall_clock.hpp"
#include "files/paths_config.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

// A command that throws (out of memory, say) still gets its one reply.
template <class Work>
Result<json> guarded(Work&& work) {
  try {
    return work();
  } catch (const std::exception& failure) {
    return Error{std::string("The record command failed: ") + failure.what()};
  }
}

}  // namespace

RecordService::RecordService(const HostContext& context, MainThread& mainThread, FileLocks& locks)
    : context_(context), mainThread_(mainThread), active_(context, locks) {}

RecordService::~RecordService() = default;

RecordStart RecordService::start() {
  // The lambda captures this promise by reference; the reference stays valid because start does
  // not return until the future's get comes back.
  std::promise<RecordStart> opened;
  databaseLane_.push([&] {
    const Result<json> followed = guarded([&]() -> Result<json> {
      if (Status done = active_.follow(); !done) return Error{done.error()};
      // Once the folder's lock is held: a second copy, refused above, leaves alone the
      // backups of the copy that is running.
      if (Result<fs::path> backups = resolveBackupDir(context_); backups) {
        returnSetAsideBackups(backups.value());
      }
      return json(nullptr);
    });
    // On success the RecordStart is the default one, with an empty message; on failure it carries
    // the lock state and the error text.
    opened.set_value(followed ? RecordStart{}
                              : RecordStart{active_.inUseElsewhere(), followed.error()});
  });
  return opened.get_future().get();
}

void RecordService::answer(CommandReply reply, Result<json> result) {
  // The lambda is mutable so that the moved-in reply can be called and the result moved into it.
  mainThread_.post([reply = std::move(reply), result = std::move(result)]() mutable {
    reply(std::move(result));
  });
}

void RecordService::onDatabaseThread(DatabaseWork work, CommandReply reply) {
  databaseLane_.push([this, work = std::move(work), reply = std::move(reply)]() mutable {
    // `work` gets the active database only here, on the database thread, which keeps every command
    // in the order it was pushed.
    answer(std::move(reply), guarded([&] { return work(active_); }));
  });
}

void RecordService::backUp(CommandReply reply) {
  databaseLane_.push([this, reply = std::move(reply)]() mutable {
    struct Work {
      std::shared_ptr<BackupSnapshot> snapshot;
      fs::path backupFolder;
    };
    // `work` is filled only when preparation succeeds, and the early return on failure below means
    // it is always set when it is read at the push.
    std::optional<Work> work;
    const Result<json> prepared = guarded([&]() -> Result<json> {
      if (Status followed = active_.follow(); !followed) return Error{followed.error()};
      // The readiness error gets " No backup was made." appended, so the reply says that nothing
      // was copied.
      if (Result<RecordDatabase*> ready = active_.ready(false); !ready) {
        return Error{ready.error() + " No backup was made."};
      }
      Result<fs::path> folder = resolveBackupDir(context_);
      if (!folder) return Error{folder.error()};
      Result<BackupSnapshot> snapshot = takeBackupSnapshot(active_.file());
      if (!snapshot) return Error{snapshot.error()};
      work = Work{std::make_shared<BackupSnapshot>(std::move(snapshot).value()), folder.value()};
      return json(nullptr);
    });
    if (!prepared) {
      answer(std::move(reply), Error{prepared.error()});
      return;
    }
    // From here on the database lane is free, so record commands queued after the backup run while
    // writeRecordBackup copies.
    backupLane_.push([this, work = std::move(*work), reply = std::move(reply)]() mutable {
      answer(std::move(reply), guarded([&]() -> Result<json> {
               Result<std::optional<std::string>> made = writeRecordBackup(
                   *work.snapshot, work.backupFolder, nowMilliseconds(), localDayNumber);
               work.snapshot.reset();  // ends the read snapshot at once
               if (!made) return Error{made.error()};
               // The reply is the JSON string writeRecordBackup produced, or null when it produced
               // none.
               return made.value() ? json(*made.value()) : json(nullptr);
             }));
    });
  });
}

}  // namespace duzov
