#pragma once

// The small interfaces through which the portable commands reach the machine.
// Each platform back end (GTK/WebKitGTK on Linux, later Win32/WebView2) provides
// one implementation of each; tests provide fakes. The few calls below every command, with no
// host at hand, are made by name instead: system_calls.hpp.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/result.hpp"

namespace duzov {

// Where the running executable lives. Injectable so that tests run in a temporary folder.
class ExecutableLocation {
 public:
  virtual ~ExecutableLocation() = default;
  // Full path of the running executable file, or none when it cannot be determined.
  virtual std::optional<std::filesystem::path> executablePath() const = 0;
  // Whether this user may create files in the executable's folder: a portable copy keeps its
  // data there, an installed one in the user's folders (files/data_placement.hpp).
  virtual bool folderWritable() const = 0;
};

class KnownFolders {
 public:
  virtual ~KnownFolders() = default;
  // The per-user roaming application data folder (Linux: $XDG_CONFIG_HOME or ~/.config).
  virtual std::optional<std::filesystem::path> roamingAppData() const = 0;
  // The per-user local application data folder (Linux: $XDG_DATA_HOME or ~/.local/share).
  virtual std::optional<std::filesystem::path> localAppData() const = 0;
  // The user's documents folder (Linux: the XDG documents folder).
  virtual std::optional<std::filesystem::path> documents() const = 0;
};

class MachineIdSource {
 public:
  virtual ~MachineIdSource() = default;
  // The machine's own identifier as the system gives it (Windows: MachineGuid read through
  // the registry tool; Linux: /etc/machine-id), not yet trimmed or lower-cased; none when
  // the system gives none.
  virtual std::optional<std::string> machineIdentifier() = 0;
};

struct SaveFileRequest {
  std::string proposedName;  // file name proposed in the dialog
  std::string filterName;    // label of the dialog's only file type
  std::string filterExt;     // extension of that type, without the dot
};

// Native dialogs. They answer through a callback, exactly once, possibly after the
// call has returned (a GTK dialog is answered from the event loop); a fake may answer at once.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  using PathAnswer = std::function<void(std::optional<std::filesystem::path>)>;
  // Folder picker: the chosen folder, or none when the user cancelled.
  virtual void pickFolder(PathAnswer answer) = 0;
  // Save dialog: the chosen file, or none when the user cancelled.
  virtual void chooseSaveFile(const SaveFileRequest& request, PathAnswer answer) = 0;
};

// The thread that owns the window. Work done on other threads hands its replies to it.
class MainThread {
 public:
  virtual ~MainThread() = default;
  // Runs `task` soon on the main thread; callable from any thread.
  virtual void post(std::function<void()> task) = 0;
};

// An exclusive lock on a file, held until the object is destroyed. The system releases it
// when the process ends in any way, a kill included, so a crash never leaves it held.
class HeldFileLock {
 public:
  virtual ~HeldFileLock() = default;
};

class FileLocks {
 public:
  virtual ~FileLocks() = default;
  // Takes the lock on `file`, creating the file when it is missing. Gives no lock (a null
  // pointer) when another process, or another lock of this one, holds it; an error text when
  // the file cannot be opened.
  virtual Result<std::unique_ptr<HeldFileLock>> tryLock(const std::filesystem::path& file) = 0;
};

class RecordService;
class PrintBackend;
class DataKeyKeeper;
class VenueService;
class DocumentJobs;

// What the host hands to every command.
struct HostContext {
  const ExecutableLocation& executable;
  const KnownFolders& knownFolders;
  MachineIdSource& machineId;
  Dialogs& dialogs;
  // The record database's threads; the record commands fail without it.
  RecordService* records = nullptr;
  // The machine's printing; the print commands fail without it.
  PrintBackend* printing = nullptr;
  // The venue's data key, used on the database thread only; the key commands fail without it.
  DataKeyKeeper* keys = nullptr;
  // The venue's commands and its sync worker; the venue commands fail without it.
  VenueService* venue = nullptr;
  // The documents written on a thread of their own; the commands of such documents fail
  // without it.
  DocumentJobs* documents = nullptr;
};

}  // namespace duzov
