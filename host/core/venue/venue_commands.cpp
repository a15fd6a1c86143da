/*
 * Carries out the host's venue commands: status, create, join, leave, listing counters, listing
 * set-aside rows, and resuming membership when the host starts. Work on the record database goes
 * through onDatabase to the record service's database thread. Server and membership work goes
 * through VenueService::run. Create and join chain these stages, passing results and shared state
 * from one callback to the next, and an error at any stage goes straight to the reply. Each
 * command that reaches the server opens its own connection with the configured connect timeout.
 */
#include "venue/venue_commands.hpp"

#include <memory>
#include <utility>

#include "keys/data_key_keeper.hpp"
#include "keys/key_commands.hpp"
#include "keys/recovery_key.hpp"
#include "keys/sealed_record.hpp"
#include "records/record_database.hpp"
#include "records/record_service.hpp"
#include "venue/counter_ledger.hpp"
#include "venue/server_schema.hpp"
#include "venue/venue_connection.hpp"
#include "venue/venue_counters.hpp"
#include "venue/venue_joining.hpp"
#include "venue/venue_membership.hpp"
#include "venue/venue_service.hpp"

namespace duzov {

namespace {

constexpr const char* kNoVenueHere = "The venue's commands are not available in this host";

// The key check the server keeps: a fixed text sealed under the venue's key.
constexpr std::string_view kServerCheckId = "server";
constexpr std::string_view kServerCheckText = "ZUVO Duzov venue server key check";

// Runs `work` on the database thread after the record commands before it.
void onDatabase(const HostContext& context, RecordService::DatabaseWork work, CommandReply next) {
  // Without a record service the reply comes at once, and no work runs.
  if (context.records == nullptr) {
    next(Error{"The record database is not available in this host"});
    return;
  }
  context.records->onDatabaseThread(std::move(work), std::move(next));
}

// The active database's file, once it opens for writing.
Result<std::filesystem::path> activeFile(ActiveDatabase& active) {
  // follow runs first and ready(true) second. Either one failing returns its error, and only then
  // is the file asked for.
  if (Status followed = active.follow(); !followed) return Error{followed.error()};
  Result<RecordDatabase*> records = active.ready(true);
  if (!records) return Error{records.error()};
  return active.file();
}

// Needs venue.settings() to hold a value, which both callers check just before. The result is
// always an error naming the server and the code that hold the counter.
Result<json> inAVenueAlready(VenueService& venue) {
  const std::optional<VenueSettings> current = venue.settings();
  return Error{"This counter is in the venue at " + serverName(*current) + " as " +
               current->counterCode + " already: leave that venue first"};
}

VenueSettings typedSettings(const std::string& host, const std::string& port,
                            const std::string& database, const std::string& user,
                            const std::string& password, const std::string& counter) {
  return VenueSettings{host, port, database, user, password, counter};
}

// Keeps the password and starts the worker: the last step of making or joining the venue.
Result<json> startMember(VenueService& venue, const VenueSettings& settings,
                         const std::filesystem::path& file) {
  // If the password cannot be kept, the membership just written is ended, so the counter is left
  // alone rather than a member without a password. The worker starts only after the password is
  // kept.
  if (Status kept = venue.passwords().keep(settings.password); !kept) {
    endMembership(file);
    return Error{kept.error() + ". The counter stays alone"};
  }
  venue.start(settings, file);
  return venue.status();
}

}  // namespace

Result<json> venue_status(const HostContext& context) {
  // A host without the venue service reports the counter as alone rather than as an error.
  if (context.venue == nullptr) return json{{"state", "alone"}};
  return context.venue->status();
}

void venue_create(const HostContext& context, const std::string& host, const std::string& port,
                  const std::string& database, const std::string& user, const std::string& password,
                  const std::string& counter, CommandReply reply) {
  VenueService* venue = context.venue;
  if (venue == nullptr) return reply(Error{kNoVenueHere});
  const VenueSettings settings = typedSettings(host, port, database, user, password, counter);
  // Settings are checked before any database or server work, so a typing mistake changes nothing.
  if (std::string problem = venueSettingsProblem(settings); !problem.empty()) {
    return reply(Error{problem});
  }
  // Filled on the database thread and read in the later server step; the shared_ptr keeps it alive
  // across both callbacks.
  struct Prepared {
    std::filesystem::path file;
    std::string keyCheck;
  };
  auto prepared = std::make_shared<Prepared>();
  onDatabase(
      context,
      [prepared](ActiveDatabase& active) -> Result<json> {
        Result<std::filesystem::path> file = activeFile(active);
        if (!file) return Error{file.error()};
        // The key check is sealed here, with the active database's data key, so the server only
        // ever receives the sealed text.
        Result<const DataKey*> key = venueDataKey(active);
        if (!key) return Error{key.error()};
        Result<std::string> check =
            sealRecord(*key.value(), kKeyCheckKind, kServerCheckId, kServerCheckText);
        if (!check) return Error{check.error()};
        prepared->file = file.value();
        prepared->keyCheck = check.value();
        return json(nullptr);
      },
      [venue, prepared, settings, reply = std::move(reply)](Result<json> ready) mutable {
        if (!ready) return reply(std::move(ready));
        venue->run(
            [venue, prepared, settings]() -> Result<json> {
              // Membership is checked again in the server step itself, after the database step, so
              // a venue joined in the meantime still refuses.
              if (venue->settings()) return inAVenueAlready(*venue);
              Result<std::unique_ptr<PgConnection>> server =
                  openVenueServer(settings, venue->timing().connectTimeoutSeconds);
              if (!server) return Error{server.error()};
              // foundVenue refuses a server that already holds a venue, so a second Create against
              // the same server ends here with nothing changed.
              if (Status founded =
                      foundVenue(*server.value(), prepared->keyCheck, settings.counterCode);
                  !founded) {
                return Error{founded.error()};
              }
              // By this point the server already holds the venue. A failure here leaves it
              // founded, and the message tells the user how to start over.
              if (Status kept = keepMembership(prepared->file, settings, true); !kept) {
                return Error{
                    "The venue was made on the server, but this counter could not keep "
                    "it in " +
                    prepared->file.string() + " (" + kept.error() +
                    "): empty the server's database and make the venue again"};
              }
              return startMember(*venue, settings, prepared->file);
            },
            std::move(reply));
      });
}

void venue_join(const HostContext& context, const std::string& host, const std::string& port,
                const std::string& database, const std::string& user, const std::string& password,
                const std::string& counter, const std::string& recoveryKey, CommandReply reply) {
  VenueService* venue = context.venue;
  if (venue == nullptr) return reply(Error{kNoVenueHere});
  const VenueSettings settings = typedSettings(host, port, database, user, password, counter);
  if (std::string problem = venueSettingsProblem(settings); !problem.empty()) {
    return reply(Error{problem});
  }
  // The recovery key is parsed before anything else, so a mistyped key changes neither the
  // database nor the server.
  Result<DataKey> typed = parseRecoveryText(recoveryKey);
  if (!typed) return reply(Error{typed.error()});
  const DataKey key = typed.value();
  auto file = std::make_shared<std::filesystem::path>();
  // Captured by pointer into adopt, which runs after this function has returned, so the
  // HostContext must outlive the whole join.
  const HostContext* hostContext = &context;

  // Third: the counter's records take the venue's key and membership; then the worker starts.
  auto adopt = [hostContext, venue, settings, key, file](CommandReply done) {
    onDatabase(
        *hostContext,
        [settings, key, file](ActiveDatabase& active) -> Result<json> {
          Result<RecordDatabase*> records = active.ready(true);
          if (!records) return Error{records.error()};
          if (Status joined = takeVenueRecords(active, *records.value(), settings, key); !joined) {
            return Error{joined.error()};
          }
          return json(nullptr);
        },
        [venue, settings, file, done = std::move(done)](Result<json> adopted) mutable {
          venue->run(
              [venue, settings, file, adopted = std::move(adopted)]() -> Result<json> {
                // If adoption fails after enrolment, the code is withdrawn from the server when
                // the server can be reached. A failed withdrawal is ignored, and the adoption's
                // error is what gets reported.
                if (!adopted) {
                  // The code is given back, so the counter can try again under it.
                  if (auto server =
                          openVenueServer(settings, venue->timing().connectTimeoutSeconds)) {
                    withdrawCounter(*server.value(), settings.counterCode);
                  }
                  return Error{adopted.error()};
                }
                // file was set by the first stage, which always finishes before this callback
                // runs.
                return startMember(*venue, settings, *file);
              },
              std::move(done));
        });
  };

  // First the counter (no sales of its own), then the server (the key, the code).
  onDatabase(
      context,
      [file](ActiveDatabase& active) -> Result<json> {
        Result<std::filesystem::path> found = activeFile(active);
        if (!found) return Error{found.error()};
        Result<RecordDatabase*> records = active.ready(false);
        if (!records) return Error{records.error()};
        // A counter that already holds sales of its own is refused here, before the server is
        // touched.
        if (Status alone = refuseHeldSales(*records.value()); !alone) return Error{alone.error()};
        *file = found.value();
        return json(nullptr);
      },
      [venue, settings, key, adopt, reply = std::move(reply)](Result<json> ready) mutable {
        if (!ready) return reply(std::move(ready));
        venue->run(
            [venue, settings, key]() -> Result<json> {
              if (venue->settings()) return inAVenueAlready(*venue);
              Result<std::unique_ptr<PgConnection>> server =
                  openVenueServer(settings, venue->timing().connectTimeoutSeconds);
              if (!server) return Error{server.error()};
              Result<std::string> check = venueKeyCheck(*server.value());
              if (!check) return Error{check.error()};
              // The server's key check must open under the typed key. Otherwise the key is refused
              // before enrolCounter, so the counter's code is not taken on the server.
              if (!openRecord(key, kKeyCheckKind, kServerCheckId, check.value())) {
                return Error{
                    "This recovery key is not the venue's: type the one Admin, Backup shows on a "
                    "counter of the venue at " +
                    serverName(settings) + ". Nothing was changed"};
              }
              if (Status enrolled = enrolCounter(*server.value(), settings.counterCode);
                  !enrolled) {
                return Error{enrolled.error()};
              }
              return json(nullptr);
            },
            [adopt, reply = std::move(reply)](Result<json> checked) mutable {
              // adopt runs only after the server has accepted both the key and the code, and it
              // receives the original reply as its done.
              if (!checked) return reply(std::move(checked));
              adopt(std::move(reply));
            });
      });
}

void venue_leave(const HostContext& context, const std::string& force, CommandReply reply) {
  VenueService* venue = context.venue;
  if (venue == nullptr) return reply(Error{kNoVenueHere});
  venue->run(
      [venue, force]() -> Result<json> {
        const std::optional<std::filesystem::path> file = venue->databaseFile();
        if (!file) return json{{"state", "alone"}};
        // Any text other than "yes" keeps the check: a waiting count above zero refuses to leave,
        // so 3 waiting writes give "3 records have not reached…".
        if (force != "yes") {
          Result<std::unique_ptr<CounterLedger>> ledger = CounterLedger::open(*file);
          if (!ledger) return Error{ledger.error()};
          Result<std::int64_t> waiting = ledger.value()->waitingCount();
          if (!waiting) return Error{waiting.error()};
          if (waiting.value() > 0) {
            return Error{std::to_string(waiting.value()) +
                         " records have not reached the venue server yet; leave once the counter "
                         "is connected and nothing waits, or leave anyway and they stay on this "
                         "counter only"};
          }
        }
        // The worker stops before membership ends, so it no longer pushes or pulls for a venue
        // this database has left.
        venue->stop();
        if (Status ended = endMembership(*file); !ended) {
          return Error{"Cannot leave the venue in " + file->string() + ": " + ended.error()};
        }
        // Forgetting the password comes last. If it fails, the counter has still left, and the
        // error says so.
        if (Status forgotten = venue->passwords().forget(); !forgotten) {
          return Error{"The counter left the venue, but " + forgotten.error()};
        }
        return json{{"state", "alone"}};
      },
      std::move(reply));
}

void venue_counters(const HostContext& context, const std::string& day, CommandReply reply) {
  VenueService* venue = context.venue;
  if (venue == nullptr) return reply(Error{kNoVenueHere});
  // Only the shape is checked: ten characters with dashes at positions 4 and 7. The digits are not
  // checked, so the server receives any such text.
  if (day.size() != 10 || day[4] != '-' || day[7] != '-') {
    return reply(Error{"The day \"" + day + "\" is not of the form YYYY-MM-DD"});
  }
  venue->run(
      [venue, day]() -> Result<json> {
        const std::optional<VenueSettings> settings = venue->settings();
        if (!settings) return Error{"This counter is in no venue: create or join one first"};
        Result<std::unique_ptr<PgConnection>> server =
            openVenueServer(*settings, venue->timing().connectTimeoutSeconds);
        if (!server) return Error{server.error()};
        Result<std::vector<CounterDay>> counters = countersOfDay(*server.value(), day);
        if (!counters) return Error{counters.error()};
        json list = json::array();
        for (const CounterDay& counter : counters.value()) {
          // lastContact is null when the server has no contact time for the counter; thisCounter
          // marks the row whose code matches this counter's own.
          list.push_back(json{
              {"counter", counter.code},
              {"lastContact", counter.lastContactMs ? json(*counter.lastContactMs) : json(nullptr)},
              {"tickets", counter.tickets},
              {"thisCounter", counter.code == settings->counterCode}});
        }
        return json{{"counters", std::move(list)}};
      },
      std::move(reply));
}

void venue_set_aside(const HostContext& context, CommandReply reply) {
  // A screenful: the admin is told they exist and which; the server keeps them all.
  constexpr std::int64_t kShown = 50;
  VenueService* venue = context.venue;
  if (venue == nullptr) return reply(Error{kNoVenueHere});
  venue->run(
      [venue]() -> Result<json> {
        const std::optional<VenueSettings> settings = venue->settings();
        if (!settings) return Error{"This counter is in no venue: create or join one first"};
        Result<std::unique_ptr<PgConnection>> server =
            openVenueServer(*settings, venue->timing().connectTimeoutSeconds);
        if (!server) return Error{server.error()};
        Result<SetAside> aside = setAsideOfVenue(*server.value(), kShown);
        if (!aside) return Error{aside.error()};
        json rows = json::array();
        for (const SetAsideRow& row : aside.value().newest) {
          rows.push_back(json{{"counter", row.code},
                              {"kind", row.kind},
                              {"id", row.id},
                              {"day", row.day},
                              {"noticed", row.noticedMs}});
        }
        // total counts every set-aside row the server keeps, while rows holds at most kShown of
        // them.
        return json{{"total", aside.value().total}, {"rows", std::move(rows)}};
      },
      std::move(reply));
}

void resumeVenue(const HostContext& context, CommandReply done) {
  VenueService* venue = context.venue;
  if (venue == nullptr) return done(Error{kNoVenueHere});
  onDatabase(
      context,
      [](ActiveDatabase& active) -> Result<json> {
        Result<std::filesystem::path> file = activeFile(active);
        if (!file) return Error{file.error()};
        // The path reaches the next stage as a JSON string, because the database stage can only
        // return a json result.
        return json(file.value().string());
      },
      [venue, done = std::move(done)](Result<json> found) mutable {
        if (!found) return done(std::move(found));
        const std::filesystem::path file = found.value().get<std::string>();
        venue->run(
            [venue, file]() -> Result<json> {
              // Membership is read from the database file itself, so a restored copy decides
              // whether the counter is a member.
              Result<std::optional<VenueSettings>> member = readMembership(file);
              if (!member) return Error{member.error()};
              // A restored copy from before the venue leaves the counter alone.
              if (!member.value()) {
                // Stopping the worker here keeps a restored file without membership from being
                // synced.
                venue->stop();
                return venue->status();
              }
              Result<std::optional<std::string>> password = venue->passwords().load();
              if (!password) return Error{password.error()};
              VenueSettings settings = *member.value();
              // Without its password the worker still starts: it reports the server's refusal.
              settings.password = password.value().value_or("");
              venue->start(settings, file);
              return venue->status();
            },
            std::move(done));
      });
}

}  // namespace duzov
