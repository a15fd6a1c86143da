/*
 * Reseals one page of a kind's older rows under the venue's data key. Every argument is checked
 * first, then the active database is followed and read through `ready(false)`. Each envelope is
 * opened with the given passphrases and sealed again. All resealed rows go back in one batch,
 * which is guarded by each row's old body. A write handle is asked for only when that batch is not
 * empty. Read and write failures both pass through `noteFailure`, so damage found on the way moves
 * the database to its damaged state.
 */
#include "records/older_rows.hpp"

#include <charconv>
#include <limits>

#include "keys/key_commands.hpp"
#include "keys/older_envelope.hpp"
#include "keys/sealed_record.hpp"
#include "records/record_batch.hpp"
#include "records/record_commands.hpp"
#include "records/record_fields.hpp"

namespace duzov {

namespace {

constexpr std::string_view kSealOlder = "record_seal_older";

}  // namespace

// Parsing without exceptions turns text that is not JSON into a discarded value, which is not an
// array, so it gets the same reply as an empty list. For example, `["a", 3]` is refused at its
// second entry.
Result<std::vector<std::string>> parsePassphrases(const std::string& text) {
  const json list = json::parse(text, nullptr, false);
  if (!list.is_array() || list.empty()) return Error{"pass a JSON list of one or more texts"};
  std::vector<std::string> passphrases;
  for (const json& entry : list) {
    if (!entry.is_string()) return Error{"pass a JSON list of one or more texts"};
    passphrases.push_back(entry.get<std::string>());
  }
  return passphrases;
}

Result<json> record_seal_older(ActiveDatabase& active, const std::string& kind,
                               const std::string& cursor, const std::string& limit,
                               const std::string& passphrases) {
  Result<std::vector<std::string>> tried = parsePassphrases(passphrases);
  if (!tried) return invalidArgument(kSealOlder, "passphrases", tried.error());
  Result<const DataKey*> key = venueDataKey(active);
  if (!key) return Error{key.error()};
  if (std::optional<std::string> bad = kindProblem(kind)) {
    return invalidArgument(kSealOlder, "kind", *bad);
  }
  // With no cursor the page starts below the largest id, so it begins with the newest rows. A
  // cursor must be a whole positive number: "12x" stops `from_chars` at the `x` and is refused,
  // and so is "0".
  std::int64_t before = std::numeric_limits<std::int64_t>::max();
  if (!cursor.empty()) {
    const auto [end, problem] =
        std::from_chars(cursor.data(), cursor.data() + cursor.size(), before);
    if (problem != std::errc{} || end != cursor.data() + cursor.size() || before <= 0) {
      return invalidArgument(kSealOlder, "cursor",
                             "pass \"\" for the first page, else the `next` of the page before");
    }
  }
  Result<std::int64_t> pageSize = parseQueryLimit(limit);
  if (!pageSize) return invalidArgument(kSealOlder, "limit", pageSize.error());
  if (Status followed = active.follow(); !followed) return Error{followed.error()};
  Result<RecordDatabase*> reader = active.ready(false);
  if (!reader) return Error{reader.error()};
  Result<RecordPage> page = reader.value()->olderRows(kind, before, pageSize.value());
  if (!page) return active.noteFailure(page.error());

  RecordBatch batch;
  std::int64_t unreadable = 0;
  for (RecordRow& row : page.value().rows) {
    // Rows that already carry the sealed prefix are left out of the batch but still count in
    // `looked`, so `sealed` plus `unreadable` can be less than `looked`.
    if (row.body.starts_with(kSealedRecordPrefix)) continue;
    Result<std::string> text = openOlderEnvelope(row.body, tried.value());
    if (!text) {
      ++unreadable;
      continue;
    }
    Result<std::string> sealed = sealRecord(*key.value(), kind, row.id, text.value());
    // A sealing failure ends the command before the batch is applied, so nothing from this page is
    // written.
    if (!sealed) return Error{sealed.error()};
    RecordOp put;
    put.kind = kind;
    put.id = std::move(row.id);
    put.day = std::move(row.day);
    put.created = std::move(row.created);
    put.body = std::move(sealed.value());
    // The page was read in this same command on the one database thread, so nothing can have
    // changed the row since; the guard keeps that true should the work ever move elsewhere.
    put.expect = std::optional<std::string>{std::move(row.body)};
    batch.push_back(std::move(put));
  }
  if (!batch.empty()) {
    // This asks again with `writing` set, so that a damaged state reports that nothing was saved.
    Result<RecordDatabase*> database = active.ready(true);
    if (!database) return Error{database.error()};
    if (Status written = database.value()->apply(batch); !written) {
      return active.noteFailure(written.error());
    }
  }
  return json{{"looked", page.value().rows.size()},
              {"sealed", batch.size()},
              {"unreadable", unreadable},
              {"next", nextJson(page.value())}};
}

}  // namespace duzov
