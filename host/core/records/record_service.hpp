#pragma once

// The threads of the record database. Record commands run one at a time, in the order they
// came, on the database thread, which alone touches the active database; a backup is copied
// on a thread of its own with its own connection, so that a long copy never holds up a
// ticket's write. Replies go back to the main thread.

#include <functional>
#include <string>

#include "base/result.hpp"
#include "bridge/command_reply.hpp"
#include "bridge/platform.hpp"
#include "bridge/task_lane.hpp"
#include "records/active_database.hpp"

namespace duzov {

// What opening the record database at start-up found.
struct RecordStart {
  bool inUseElsewhere = false;  // another running copy holds the database folder's lock
  std::string message;          // why it did not open; empty when it did (ready or damaged)
};

class RecordService {
 public:
  RecordService(const HostContext& context, MainThread& mainThread, FileLocks& locks);
  // Finishes every command already handed over, backups included, then ends the threads.
  ~RecordService();
  RecordService(const RecordService&) = delete;
  RecordService& operator=(const RecordService&) = delete;

  // Opens the database of the current folder choice and waits for it.
  RecordStart start();

  using DatabaseWork = std::function<Result<json>(ActiveDatabase&)>;
  // Runs `work` on the database thread after the commands before it; its result goes to
  // `reply` on the main thread.
  void onDatabaseThread(DatabaseWork work, CommandReply reply);

  // record_backup: takes its place among the record commands to find the database file (so
  // it copies every write that came before it), then copies on the backup thread.
  void backUp(CommandReply reply);

 private:
  void answer(CommandReply reply, Result<json> result);

  const HostContext& context_;
  MainThread& mainThread_;
  ActiveDatabase active_;
  // The lanes come last so that they end, after finishing their work, before the rest goes.
  TaskLane backupLane_;
  TaskLane databaseLane_;
};

}  // namespace duzov
