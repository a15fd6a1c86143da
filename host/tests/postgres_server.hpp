#pragma once

// A PostgreSQL server of the tests' own: initdb in a temporary folder, pg_ctl on a free port of
// 127.0.0.1, stopped and deleted at the end. PostgreSQL refuses to run as root, so under root
// (as in CI) its programs run as the unprivileged user "nobody", which owns the folder; under
// any other user they run as that user. Password authentication is on, as at a venue.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "fake_machine.hpp"
#include "venue/pg_connection.hpp"
#include "venue/venue_settings.hpp"

namespace duzov::testing {

class PostgresServer {
 public:
  static constexpr const char* kUser = "duzov";
  static constexpr const char* kPassword = "venue-test-password";

  // A running server, or an error saying what failed (with the server's log).
  static Result<std::unique_ptr<PostgresServer>> start() {
    std::unique_ptr<PostgresServer> server(new PostgresServer());
    if (Status made = server->initialise(); !made) return Error{made.error()};
    if (Status started = server->startAgain(); !started) return Error{started.error()};
    return server;
  }

  ~PostgresServer() {
    if (running_) stop("immediate");
  }
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  // "fast" ends the sessions and shuts down cleanly; "immediate" ends everything at once, as a
  // power cut would (the next start recovers from the log).
  Status stop(const std::string& mode) {
    running_ = false;
    return runTool("pg_ctl", "stop -w -m " + mode + " -D " + dataDir().string());
  }

  // Starts the server (again) on its port; waits until it takes connections.
  Status startAgain() {
    const std::string options = "-p " + std::to_string(port_) +
                                " -c listen_addresses=127.0.0.1 -c unix_socket_directories=''"
                                " -c fsync=off -c full_page_writes=off -c max_connections=50";
    Status started = runTool("pg_ctl", "start -w -t 60 -D " + dataDir().string() + " -l " +
                                           logFile().string() + " -o \"" + options + "\"");
    if (!started) return Error{started.error() + "\n" + log()};
    running_ = true;
    return Done{};
  }

  // The venue database, emptied for one test: the tests share the server, never its rows.
  // (Dropping the tables takes milliseconds where a new database per test takes most of a
  // second.)
  Result<VenueSettings> emptyVenue(const std::string& counterCode) {
    Result<std::unique_ptr<PgConnection>> admin = PgConnection::open(settings("postgres", ""), 10);
    if (!admin) return Error{admin.error()};
    if (!madeDatabase_) {
      if (Status made = admin.value()->execute("CREATE DATABASE venue"); !made) {
        return Error{made.error()};
      }
      madeDatabase_ = true;
    }
    Result<std::unique_ptr<PgConnection>> venue = PgConnection::open(settings("venue", ""), 10);
    if (!venue) return Error{venue.error()};
    const Status emptied = venue.value()->execute(
        "DROP TABLE IF EXISTS venue_conflicts, venue_rows, venue_counters, venue_schema");
    if (!emptied) return Error{emptied.error()};
    return settings("venue", counterCode);
  }

  VenueSettings settings(const std::string& database, const std::string& counterCode) const {
    return VenueSettings{"127.0.0.1", std::to_string(port_), database, kUser, kPassword,
                         counterCode};
  }

  int port() const { return port_; }

  std::string log() const {
    std::ifstream in(logFile());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  PostgresServer() = default;

  std::filesystem::path dataDir() const { return folder_.path() / "cluster"; }
  std::filesystem::path logFile() const { return folder_.path() / "server.log"; }

  static bool asRoot() { return ::geteuid() == 0; }

  // The newest server version Debian's postgresql installed.
  static Result<std::filesystem::path> binaries() {
    std::vector<std::filesystem::path> found;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", missing)) {
      if (std::filesystem::exists(entry.path() / "bin" / "initdb")) found.push_back(entry.path());
    }
    if (found.empty()) {
      return Error{
          "no PostgreSQL server in /usr/lib/postgresql: run scripts/setup.sh as root "
          "(it installs Debian's postgresql)"};
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
      return std::stoi(a.filename().string()) < std::stoi(b.filename().string());
    });
    return found.back() / "bin";
  }

  Status runTool(const std::string& tool, const std::string& arguments) const {
    Result<std::filesystem::path> bin = binaries();
    if (!bin) return Error{bin.error()};
    const std::string runAs = asRoot() ? "runuser -u nobody -- " : "";
    const std::string command = runAs + (bin.value() / tool).string() + " " + arguments + " >>" +
                                (folder_.path() / "tools.log").string() + " 2>&1";
    if (std::system(command.c_str()) != 0) {
      std::ifstream in(folder_.path() / "tools.log");
      return Error{
          "failed: " + command + "\n" +
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
    }
    return Done{};
  }

  // A port the kernel has just given out and let go; nothing else of ours takes it before the
  // server does.
  static int freePort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(probe);
    return ntohs(address.sin_port);
  }

  Status initialise() {
    const std::filesystem::path passwordFile = folder_.path() / "password";
    std::ofstream(passwordFile) << kPassword << "\n";
    if (asRoot()) {
      const passwd* nobody = ::getpwnam("nobody");
      if (nobody == nullptr) return Error{"no user \"nobody\" to run PostgreSQL as"};
      std::filesystem::permissions(folder_.path(), std::filesystem::perms::owner_all);
      for (const auto& path : {folder_.path(), passwordFile}) {
        if (::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
          return Error{"cannot give " + path.string() + " to the user nobody"};
        }
      }
    }
    port_ = freePort();
    return runTool("initdb", "-D " + dataDir().string() + " -U " + kUser +
                                 " --pwfile=" + passwordFile.string() +
                                 " --auth=scram-sha-256 --encoding=UTF8 --locale=C.UTF-8 "
                                 "--no-sync --no-instructions");
  }

  TemporaryFolder folder_;
  int port_ = 0;
  bool madeDatabase_ = false;
  bool running_ = false;
};

// The server of this test program, started by the first test that asks and stopped when the
// program ends: the venue's test files run as programs of their own, so each starts one server
// and its tests take a database each on it. A test that stops the server starts it again.
inline Result<PostgresServer*> sharedPostgres() {
  static Result<std::unique_ptr<PostgresServer>> started = PostgresServer::start();
  if (!started) return Error{started.error()};
  return started.value().get();
}

}  // namespace duzov::testing
