#pragma once

// A document written while the person chooses where to save it. A year's sales report takes a
// few seconds to write, about as long as finding a folder in the Save dialog; written first in a
// folder of its own and moved when Save is pressed, it is often whole by then.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "base/result.hpp"

namespace duzov {

class DocumentDraft {
 public:
  // A new folder in the system's temporary folder that only this account may open (the report
  // holds the venue's sales), named by the system; none when it cannot be made, and the document
  // is then written once its place is chosen.
  static std::unique_ptr<DocumentDraft> create();
  // Removes the folder with what is left in it.
  ~DocumentDraft();
  DocumentDraft(const DocumentDraft&) = delete;
  DocumentDraft& operator=(const DocumentDraft&) = delete;

  // Where the document is written.
  const std::filesystem::path& file() const { return file_; }

  // Puts the written draft at `chosen`, over a file there, whole or not at all: renamed, or
  // copied beside it and renamed when the two are on different disks. An error names `chosen`.
  Status moveTo(const std::filesystem::path& chosen) const;

 private:
  explicit DocumentDraft(std::filesystem::path folder);

  std::filesystem::path folder_;
  std::filesystem::path file_;
};

// The Save dialog's answer, given on the main thread and awaited by the document's.
class SaveChoice {
 public:
  // The place chosen, or none for a cancelled dialog. Given once; later answers are ignored.
  void give(std::optional<std::filesystem::path> chosen);
  // Waits for the answer; none when the dialog was cancelled or `cancelled` turns true first
  // (the person's Cancel, or the program closing).
  std::optional<std::filesystem::path> await(const std::atomic<bool>& cancelled);
  // Whether the dialog was cancelled.
  bool refused() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable given_;
  bool answered_ = false;
  std::optional<std::filesystem::path> chosen_;
};

}  // namespace duzov
