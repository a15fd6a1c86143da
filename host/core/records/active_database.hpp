#pragma once

// The record database the host works in: the file in the database folder of the current
// folder choice, its lock, and its state (ready, or damaged with the reason). Used only on the
// database thread.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "bridge/platform.hpp"
#include "records/record_database.hpp"

namespace duzov {

inline constexpr std::string_view kRecordLockFileName = "morvane-records.lock";

class ActiveDatabase {
 public:
  ActiveDatabase(const HostContext& context, FileLocks& locks);
  ~ActiveDatabase();
  ActiveDatabase(const ActiveDatabase&) = delete;
  ActiveDatabase& operator=(const ActiveDatabase&) = delete;

  // Opens the database of the current folder choice, once: the file opened first stays the
  // active one until the program starts again, so a folder choice made meanwhile applies from
  // the next start (set_database_folder puts a copy of the records there first). Run before
  // every record command: until a file is open, each command tries again.
  //
  // The folder's lock is taken first (refused while another copy of the program works there).
  // A missing file is created empty; an existing file that does not open is never replaced:
  // the state becomes damaged, with the reason.
  Status follow();

  // Whether the last follow failed because another running copy holds the folder's lock.
  bool inUseElsewhere() const { return inUseElsewhere_; }

  const std::filesystem::path& file() const { return file_; }
  const std::optional<std::string>& damage() const { return damage_; }

  // The open database, or an error naming the file when it is damaged. `writing` says that
  // the caller would change it.
  Result<RecordDatabase*> ready(bool writing);

  // After a failed database call: a failure caused by damage moves the state to damaged, with
  // `error` as the reason. Gives the error back.
  Error noteFailure(const std::string& error);

  // For a damaged database: moves the damaged file aside (renamed, never deleted) and installs
  // a copy of `backup` (a checked record database) in its place.
  Status replaceWith(SqliteConnection& backup);

  // The lock of another database folder, held while this program writes a database there,
  // so that a copy of the program running in that folder is never written over. An error
  // names the file when another copy holds it.
  Result<std::unique_ptr<HeldFileLock>> lockOtherFolder(const std::filesystem::path& folder);

  const HostContext& context() const { return context_; }

 private:
  Status switchTo(const std::filesystem::path& folder, const std::filesystem::path& requested);
  void openFile();

  const HostContext& context_;
  FileLocks& locks_;
  std::filesystem::path requested_;  // the database file as the folder choice names it
  std::filesystem::path file_;       // the same file with links resolved
  std::unique_ptr<HeldFileLock> lock_;
  std::unique_ptr<RecordDatabase> database_;
  std::optional<std::string> damage_;
  bool inUseElsewhere_ = false;
};

}  // namespace duzov
