#pragma once

// A thin owner of one libpq connection, the only file that knows libpq. Every failure becomes
// one text naming the server and carrying PostgreSQL's own message.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "venue/venue_settings.hpp"

struct pg_conn;

namespace duzov {

// One parameter of a statement: text, or bytes sent as they are (for bytea), or NULL.
struct PgValue {
  std::optional<std::string> value;
  bool bytes = false;
};
inline PgValue pgText(std::string text) { return PgValue{std::move(text), false}; }
inline PgValue pgBytes(std::string bytes) { return PgValue{std::move(bytes), true}; }

// Rows of text cells (NULL reads as ""), a bytea cell as PostgreSQL's hex text ("\x...").
using PgRows = std::vector<std::vector<std::string>>;

class PgConnection {
 public:
  // Connects, giving up after `timeoutSeconds` when the server does not answer.
  static Result<std::unique_ptr<PgConnection>> open(const VenueSettings& settings,
                                                    int timeoutSeconds);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // Runs statements without parameters and without rows (several, separated by ";").
  Status execute(std::string_view sql);
  // One statement with $1... parameters; its rows.
  Result<PgRows> query(std::string_view sql, const std::vector<PgValue>& parameters = {});

  // Whether the connection is lost (the server went away); a lost one is opened anew.
  bool lost() const;

 private:
  PgConnection(pg_conn* handle, std::string server);
  Error failure(std::string_view what) const;

  pg_conn* handle_;
  std::string server_;
};

// The bytes of a bytea cell in PostgreSQL's hex output ("\x00ff..."), or none when it is not.
std::optional<std::string> byteaBytes(std::string_view hexText);

}  // namespace duzov
