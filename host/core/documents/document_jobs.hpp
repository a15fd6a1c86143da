#pragma once

// Documents written while the program goes on: each on the documents' own thread, under a name
// the pages gave it, so that they can ask how far it has come and stop it while it runs. The
// counter's commands never wait behind one.

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/json.hpp"
#include "base/result.hpp"
#include "bridge/command_reply.hpp"
#include "bridge/platform.hpp"
#include "bridge/task_lane.hpp"

namespace duzov {

// What a running document shares with the commands that watch it.
struct DocumentJob {
  std::atomic<bool> cancelled{false};
  std::atomic<std::size_t> tickets{0};
};

class DocumentJobs {
 public:
  explicit DocumentJobs(MainThread& mainThread);
  // Stops every document still running (each removes its file) and waits for them.
  ~DocumentJobs();
  DocumentJobs(const DocumentJobs&) = delete;
  DocumentJobs& operator=(const DocumentJobs&) = delete;

  // Takes the name for a new document; none while a document of that name has not ended.
  std::shared_ptr<DocumentJob> begin(const std::string& name);
  // Gives the name back when the document ended before it was handed to run (a refused
  // argument, a cancelled dialog).
  void end(const std::string& name);

  using Work = std::function<Result<json>(DocumentJob& job)>;
  // Runs `work` on the documents' thread, after the documents before it; its result goes to
  // `reply` on the main thread, and the name is free again.
  void run(const std::string& name, std::shared_ptr<DocumentJob> job, Work work,
           CommandReply reply);

  // The running document of the name, none when it has ended or never began.
  std::shared_ptr<DocumentJob> find(const std::string& name);

 private:
  MainThread& mainThread_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<DocumentJob>> running_;
  TaskLane lane_;  // last: it ends, after its work, before the rest goes
};

}  // namespace duzov
