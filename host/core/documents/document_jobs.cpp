/*
 * Keeps a mutex-guarded map from a job's name to its shared DocumentJob, so a name runs once at a
 * time and other commands can find it to read its ticket count or set its cancel flag. Work goes
 * in order onto one TaskLane. When the work finishes, the name is released on that lane and the
 * result is posted to the main thread.
 */
#include "documents/document_jobs.hpp"

#include <exception>
#include <utility>

namespace duzov {

DocumentJobs::DocumentJobs(MainThread& mainThread) : mainThread_(mainThread) {}

// Only flags the jobs. lane_ is declared last, so it is destroyed before mutex_ and running_,
// which the queued work's call to end still uses.
DocumentJobs::~DocumentJobs() {
  const std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [name, job] : running_) job->cancelled = true;
}

std::shared_ptr<DocumentJob> DocumentJobs::begin(const std::string& name) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (running_.contains(name)) return nullptr;
  auto job = std::make_shared<DocumentJob>();
  running_[name] = job;
  return job;
}

void DocumentJobs::end(const std::string& name) {
  const std::lock_guard<std::mutex> lock(mutex_);
  running_.erase(name);
}

std::shared_ptr<DocumentJob> DocumentJobs::find(const std::string& name) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto found = running_.find(name);
  return found == running_.end() ? nullptr : found->second;
}

void DocumentJobs::run(const std::string& name, std::shared_ptr<DocumentJob> job, Work work,
                       CommandReply reply) {
  lane_.push([this, name, job = std::move(job), work = std::move(work),
              reply = std::move(reply)]() mutable {
    Result<json> result = Error{"The document was not written."};
    try {
      result = work(*job);
    } catch (const std::exception& failure) {
      // A document that throws (out of memory, say) still gets its one reply.
      result = Error{std::string("The document could not be written: ") + failure.what()};
    }
    // The name is freed before the reply is posted, so a begin of the same name can succeed before
    // the reply arrives.
    end(name);
    mainThread_.post([reply = std::move(reply), result = std::move(result)]() mutable {
      reply(std::move(result));
    });
  });
}

}  // namespace duzov
