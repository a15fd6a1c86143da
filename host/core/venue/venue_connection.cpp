/*
 * Opens the venue server for a person and checks the settings they typed before any connection is
 * tried. openVenueServer returns a working connection as it is. On failure it matches libpq's
 * message against known wordings and replaces it with an instruction: a refused password, a
 * missing database or user, a host the server turns away, or else a server out of reach. Each
 * message names the server and says that nothing was changed.
 */
#include "venue/venue_connection.hpp"

#include <charconv>
#include <string>
#include <string_view>

#include "venue/venue_sync.hpp"

namespace duzov {

namespace {

// A plain, case-sensitive substring test, so it only matches libpq's exact English wording.
bool mentions(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

Result<std::unique_ptr<PgConnection>> openVenueServer(const VenueSettings& settings,
                                                      int timeoutSeconds) {
  Result<std::unique_ptr<PgConnection>> server = PgConnection::open(settings, timeoutSeconds);
  if (server) return server;
  const std::string& why = server.error();
  const std::string at = "The venue server at " + serverName(settings);
  // The checks run top to bottom and the first match wins, so a message that mentions both "does
  // not exist" and pg_hba.conf is told as a missing database or user.
  if (mentions(why, "password authentication failed") || mentions(why, "no password supplied")) {
    return Error{at + " refused the password for user " + settings.user +
                 ": type the password the venue's role was made with (the server's setup script "
                 "printed it). Nothing was changed"};
  }
  if (mentions(why, "does not exist")) {
    return Error{at + " has no such database or user (" + why +
                 "): check both against what the server's setup script printed. Nothing was "
                 "changed"};
  }
  if (mentions(why, "pg_hba.conf")) {
    return Error{at + " does not let this computer in (" + why +
                 "): run the server's setup script again with the venue's network. Nothing was "
                 "changed"};
  }
  // Any message not matched above ends up here, with libpq's own text kept in brackets.
  return Error{at + " cannot be reached (" + why +
               "): check the address and the port, that PostgreSQL runs there and that this "
               "computer is on the venue's network. Nothing was changed"};
}

std::string venueSettingsProblem(const VenueSettings& settings) {
  if (settings.host.empty()) return "Type the venue server's address (a name or an IP address)";
  int port = 0;
  const char* end = settings.port.data() + settings.port.size();
  // from_chars skips no whitespace and throws nothing. "5432x" parses but leaves stop short of
  // end, and " 5432" or "abc" fails outright. "0" and "70000" parse but are outside the 1 to 65535
  // range.
  const auto [stop, failed] = std::from_chars(settings.port.data(), end, port);
  if (settings.port.empty() || failed != std::errc{} || stop != end || port < 1 || port > 65535) {
    return "The port \"" + settings.port + "\" is not a port number: PostgreSQL's is 5432";
  }
  if (settings.database.empty()) return "Type the name of the venue's database on the server";
  if (settings.user.empty()) return "Type the user (the role) the venue's database belongs to";
  if (settings.password.empty()) return "Type the password of the venue server's user";
  // The counter code is checked last, so its message only shows once every server field is filled
  // in.
  return counterCodeProblem(settings.counterCode);
}

}  // namespace duzov
