#pragma once

// A counter as a program of its own: duzov-command-pipe over an executable folder that
// outlives it, its commands written to its stdin and its replies read from its stdout, one line
// each. Killing it and starting another over the same folder is the counter started again.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/json.hpp"
#include "base/result.hpp"

namespace duzov::testing {

class CommandPipeProcess {
 public:
  // Starts the tool over `exeDir`; its errors go to `exeDir`/pipe.log.
  CommandPipeProcess(const std::filesystem::path& tool, const std::filesystem::path& exeDir)
      : log_(exeDir / "pipe.log") {
    std::filesystem::create_directories(exeDir);
    int toChild[2];
    int fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
      throw std::runtime_error("pipe2 failed");
    }
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      // A test that dies takes its counters with it.
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      const int log = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      ::dup2(toChild[0], STDIN_FILENO);
      ::dup2(fromChild[1], STDOUT_FILENO);
      if (log >= 0) ::dup2(log, STDERR_FILENO);
      ::execl(tool.c_str(), tool.c_str(), "--exe-dir", exeDir.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
  }

  ~CommandPipeProcess() {
    if (pid_ > 0) kill();
    closeEnds();
  }
  CommandPipeProcess(const CommandPipeProcess&) = delete;
  CommandPipeProcess& operator=(const CommandPipeProcess&) = delete;

  pid_t pid() const { return pid_; }

  // Writes one command; its reply comes in turn from reply().
  void send(std::string_view command, const json& args) {
    const std::string line = json{{"command", std::string(command)}, {"args", args}}.dump() + "\n";
    std::size_t written = 0;
    while (written < line.size()) {
      const ssize_t n = ::write(in_, line.data() + written, line.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw std::runtime_error("the counter's stdin closed: " + log());
      written += static_cast<std::size_t>(n);
    }
  }

  // The next reply: the value, or the command's error, or an error when none came in time.
  Result<json> reply(std::chrono::milliseconds patience = std::chrono::minutes(2)) {
    Result<std::string> line = nextLine(patience);
    if (!line) return Error{line.error()};
    const json parsed = json::parse(line.value(), nullptr, false);
    if (parsed.is_discarded() || !parsed.contains("ok")) {
      return Error{"not a reply line: " + line.value()};
    }
    if (parsed["ok"] == true) return parsed["value"];
    return Error{parsed["error"].get<std::string>()};
  }

  Result<json> call(std::string_view command, const json& args = json::object()) {
    send(command, args);
    return reply();
  }

  // Ends the program at once, as a power cut or the task manager would.
  void kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  // Closes its stdin, so it ends after the commands before; the lines it wrote after the
  // replies taken (none, when every command was answered once) and its exit status.
  struct Ending {
    std::string extraLines;
    int exitStatus = -1;
  };
  Ending finish() {
    ::close(in_);
    in_ = -1;
    Ending ending;
    for (;;) {
      Result<std::string> line = nextLine(std::chrono::minutes(1));
      if (!line) break;
      ending.extraLines += line.value() + "\n";
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    ending.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return ending;
  }

  std::string log() const {
    std::ifstream in(log_);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  // One line of stdout, or an error at its end or when none came within `patience`.
  Result<std::string> nextLine(std::chrono::milliseconds patience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    for (;;) {
      if (const std::size_t end = buffer_.find('\n'); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return Error{"no reply in time; its log:\n" + log()};
      pollfd ready{out_, POLLIN, 0};
      const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
      if (polled < 0 && errno == EINTR) continue;
      if (polled <= 0) continue;
      char chunk[4096];
      const ssize_t n = ::read(out_, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return Error{"the counter's stdout ended; its log:\n" + log()};
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  void closeEnds() {
    if (in_ >= 0) ::close(in_);
    if (out_ >= 0) ::close(out_);
    in_ = out_ = -1;
  }

  std::filesystem::path log_;
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string buffer_;
};

}  // namespace duzov::testing
