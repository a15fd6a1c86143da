#include "documents/document_draft.hpp"

#include <stdlib.h>

#include <chrono>
#include <string>
#include <system_error>
#include <utility>

#include "base/utf8_text.hpp"

namespace duzov {

namespace fs = std::filesystem;

namespace {

// How often a wait for the dialog looks at the cancel flag, which is set without a signal.
constexpr auto kCancelLook = std::chrono::milliseconds(50);

}  // namespace

std::unique_ptr<DocumentDraft> DocumentDraft::create() {
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
  if (error) return nullptr;
  // mkdtemp makes the folder with mode 0700 under a name no one else can take first.
  std::string pattern = (temporary / "zuvo-duzov-document-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return nullptr;
  return std::unique_ptr<DocumentDraft>(new DocumentDraft(fs::path(pattern)));
}

DocumentDraft::DocumentDraft(fs::path folder)
    : folder_(std::move(folder)), file_(folder_ / "document.pdf") {}

DocumentDraft::~DocumentDraft() {
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

Status DocumentDraft::moveTo(const fs::path& chosen) const {
  std::error_code error;
  fs::rename(file_, chosen, error);
  if (!error) return Done{};
  // Another disk (a USB stick, a network folder): a copy beside the chosen file, then a rename
  // there, so a half-copied report never stands under the chosen name.
  fs::path partial = chosen;
  partial += ".part";
  std::error_code copied;
  fs::copy_file(file_, partial, fs::copy_options::overwrite_existing, copied);
  if (!copied) fs::rename(partial, chosen, copied);
  if (copied) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    return Error{"Could not save the report as " + pathToText(chosen) + " (" + copied.message() +
                 "). Check that the folder can be written to and the disk has room, and save "
                 "again."};
  }
  return Done{};
}

void SaveChoice::give(std::optional<fs::path> chosen) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (answered_) return;
    answered_ = true;
    chosen_ = std::move(chosen);
  }
  given_.notify_all();
}

std::optional<fs::path> SaveChoice::await(const std::atomic<bool>& cancelled) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!answered_ && !cancelled.load()) given_.wait_for(lock, kCancelLook);
  if (cancelled.load()) return std::nullopt;
  return chosen_;
}

bool SaveChoice::refused() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return answered_ && !chosen_;
}

}  // namespace duzov
