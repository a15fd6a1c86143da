/*
 * Wraps one libpq connection for the venue code. open builds the connection from the venue
 * settings, with a timeout and keepalives, and finishes the handle at once if connecting fails.
 * execute and query run statements and turn any status other than command-ok or rows-ok into one
 * Error naming the server. Each PGresult goes into a ResultOwner so it is cleared on every return
 * path, and the destructor finishes the connection. byteaBytes turns the hex text that a bytea
 * cell arrives as back into bytes.
 */
#include "venue/pg_connection.hpp"

#include <libpq-fe.h>

#include <array>
#include <utility>

namespace duzov {

namespace {

// libpq's own messages end in a line break; ours carry them inside a sentence.
std::string trimmed(const char* message) {
  // A null message becomes empty, and trailing breaks and spaces are removed, so "timeout
  // expired\n" reads as "timeout expired".
  std::string text = message == nullptr ? "" : message;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// "relation ... already exists, skipping" and the like are no news to the program.
void ignoreNotice(void* /*unused*/, const char* /*message*/) {}

// Clears the result on every way out of execute and query, early error returns included; copying
// is deleted so one result is never cleared twice.
struct ResultOwner {
  PGresult* result;
  explicit ResultOwner(PGresult* owned) : result(owned) {}
  ResultOwner(const ResultOwner&) = delete;
  ResultOwner& operator=(const ResultOwner&) = delete;
  ~ResultOwner() { PQclear(result); }
};

// The value of one hex digit in either case, or -1 for any other character, which byteaBytes
// treats as malformed input.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

PgConnection::PgConnection(pg_conn* handle, std::string server)
    : handle_(handle), server_(std::move(server)) {}

PgConnection::~PgConnection() { PQfinish(handle_); }

Result<std::unique_ptr<PgConnection>> PgConnection::open(const VenueSettings& settings,
                                                         int timeoutSeconds) {
  const std::string timeout = std::to_string(timeoutSeconds);
  // Keepalives notice a server that vanished under an open connection (a cable pulled).
  const std::array<const char*, 12> keys{"host",
                                         "port",
                                         "dbname",
                                         "user",
                                         "password",
                                         "connect_timeout",
                                         "keepalives",
                                         "keepalives_idle",
                                         "keepalives_interval",
                                         "keepalives_count",
                                         "application_name",
                                         nullptr};
  // These are paired by position with keys, and both end in nullptr as PQconnectdbParams needs.
  // The keepalive values turn probes on after 10 idle seconds, send them every 5 seconds and drop
  // the connection after 3 go unanswered. values points into timeout, so timeout must live until
  // the call returns.
  const std::array<const char*, 12> values{settings.host.c_str(),
                                           settings.port.c_str(),
                                           settings.database.c_str(),
                                           settings.user.c_str(),
                                           settings.password.c_str(),
                                           timeout.c_str(),
                                           "1",
                                           "10",
                                           "5",
                                           "3",
                                           "zuvo-duzov",
                                           nullptr};
  // The final 0 keeps dbname a plain database name rather than a connection string to be expanded.
  PGconn* handle = PQconnectdbParams(keys.data(), values.data(), 0);
  const std::string server = serverName(settings);
  // Only a null handle means libpq could not allocate. Any other failure still gives a handle,
  // which is finished before the error is returned.
  if (handle == nullptr) return Error{"venue server " + server + ": out of memory"};
  if (PQstatus(handle) != CONNECTION_OK) {
    std::string message = trimmed(PQerrorMessage(handle));
    PQfinish(handle);
    return Error{"venue server " + server + ": " + message};
  }
  PQsetNoticeProcessor(handle, ignoreNotice, nullptr);
  return std::unique_ptr<PgConnection>(new PgConnection(handle, server));
}

Error PgConnection::failure(std::string_view what) const {
  return Error{"venue server " + server_ + ": " + std::string(what) + ": " +
               trimmed(PQerrorMessage(handle_))};
}

bool PgConnection::lost() const { return PQstatus(handle_) != CONNECTION_OK; }

Status PgConnection::execute(std::string_view sql) {
  // The string copy supplies the terminator that string_view lacks. With several statements,
  // PQexec reports the last one's result.
  const ResultOwner result{PQexec(handle_, std::string(sql).c_str())};
  const ExecStatusType status = PQresultStatus(result.result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) return failure("a statement failed");
  return Done{};
}

Result<PgRows> PgConnection::query(std::string_view sql, const std::vector<PgValue>& parameters) {
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats;
  for (const PgValue& parameter : parameters) {
    // A missing value sends NULL. The length counts only for bytes, whose format 1 sends them raw;
    // text is read up to its terminator.
    values.push_back(parameter.value ? parameter.value->data() : nullptr);
    lengths.push_back(parameter.value ? static_cast<int>(parameter.value->size()) : 0);
    formats.push_back(parameter.bytes ? 1 : 0);
  }
  // Parameter types are left to the server (nullptr), and the final 0 asks for text results. That
  // is why bytea cells come back as "\x..." text for byteaBytes.
  const ResultOwner result{PQexecParams(handle_, std::string(sql).c_str(),
                                        static_cast<int>(parameters.size()), nullptr, values.data(),
                                        lengths.data(), formats.data(), 0)};
  const ExecStatusType status = PQresultStatus(result.result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) return failure("a statement failed");
  PgRows rows;
  const int count = PQntuples(result.result);
  const int columns = PQnfields(result.result);
  rows.reserve(static_cast<std::size_t>(count));
  for (int row = 0; row < count; ++row) {
    std::vector<std::string>& cells = rows.emplace_back();
    for (int column = 0; column < columns; ++column) {
      cells.emplace_back(PQgetvalue(result.result, row, column),
                         static_cast<std::size_t>(PQgetlength(result.result, row, column)));
    }
  }
  return rows;
}

std::optional<std::string> byteaBytes(std::string_view hexText) {
  // Accepts only "\x" followed by whole pairs of hex digits. "\x0aff" gives two bytes, 0x0a and
  // 0xff; an odd length or a non-hex digit gives none.
  if (hexText.size() < 2 || hexText[0] != '\\' || hexText[1] != 'x' || hexText.size() % 2 != 0) {
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve((hexText.size() - 2) / 2);
  for (std::size_t at = 2; at < hexText.size(); at += 2) {
    const int high = hexValue(hexText[at]);
    const int low = hexValue(hexText[at + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<char>((high << 4) | low));
  }
  return bytes;
}

}  // namespace duzov
