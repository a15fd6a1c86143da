// The record commands as the pages use them (batch writes with guards, reads, queries page by
// page, counts), made from the input and run through the bridge's dispatcher against a database
// in a temporary folder. An in-memory model judges: a batch applies whole or leaves the database
// as it was, and every read, page and count agrees with the model.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/base64.hpp"
#include "base/utf8_text.hpp"
#include "record_harness.hpp"

using namespace duzov;
using namespace duzov::fuzzing;

namespace {

// The kinds, ids and days are few so that writes, guards, deletes, reads and queries in one run
// keep landing on the same rows; a text outside these sets comes only from Texts::pick, which then
// clears `ruled`.
constexpr std::array<const char*, 4> kKinds{"transaction", "expense", "settings", "serial"};
constexpr std::array<const char*, 4> kIds{"a", "b", "local", "20240501"};
constexpr std::array<const char*, 5> kDays{"", "2024-05-01", "2024-05-02", "2024-04-30",
                                           "2023-12-31"};
// At most 12 commands run per input, and a batch holds 0 to 6 operations, so an empty batch is
// sent too.
constexpr std::size_t kMostCommands = 12;
constexpr std::size_t kMostOperations = 6;

// One harness serves the whole process, so its reading connection opens once; startAfresh empties
// the table and the model before each input.
RecordHarness& harness() {
  static RecordHarness instance;
  return instance;
}

// Texts for the commands: mostly from small sets, so rows meet again; sometimes any text, which
// may break the rules (then `ruled` turns false and a refusal is allowed).
class Texts {
 public:
  explicit Texts(FuzzedDataProvider& input) : input_(input) {}
  bool ruled = true;

  template <std::size_t N>
  std::string pick(const std::array<const char*, N>& known, std::size_t longest) {
    // For values 1 to 7 (seven times in eight) a known text is picked. On 0, a random text of up
    // to `longest` bytes is passed through toUtf8Lossy and `ruled` turns false.
    if (input_.ConsumeIntegralInRange<int>(0, 7) > 0) {
      return known[input_.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
    }
    ruled = false;
    return toUtf8Lossy(input_.ConsumeRandomLengthString(longest));
  }
  std::string kind() { return pick(kKinds, 40); }
  std::string id() { return pick(kIds, 140); }
  // Half the days come from pick; the rest are digits placed around the dashes of "0000-00-00".
  // For example, digits 2,0,2,4,1,3,4,0 give "2024-13-40", and `ruled` stays true.
  std::string day() {
    if (input_.ConsumeBool()) return pick(kDays, 12);
    std::string day = "0000-00-00";
    for (const std::size_t at : {0, 1, 2, 3, 5, 6, 8, 9}) {
      day[at] = static_cast<char>('0' + input_.ConsumeIntegralInRange<int>(0, 9));
    }
    return day;
  }
  std::string created() {
    // Cases 2 and 3 both give the fixed timestamp, so half the rows share it; only case 1 clears
    // `ruled`.
    switch (input_.ConsumeIntegralInRange<int>(0, 3)) {
      case 0:
        return "";
      case 1:
        ruled = false;
        return toUtf8Lossy(input_.ConsumeRandomLengthString(48));
      default:
        return "2024-05-01T10:15:00.000Z";
    }
  }
  // Sealed envelopes are Base64, which the database keeps as bytes; other texts stay texts.
  std::string body() {
    switch (input_.ConsumeIntegralInRange<int>(0, 3)) {
      case 0:
        return toUtf8Lossy(input_.ConsumeRandomLengthString(64));
      case 1: {
        std::string text = encodeBase64(input_.ConsumeRandomLengthString(48));
        // The last Base64 character is replaced by any printable ASCII character. `ruled` stays
        // true, so writeBatch still requires such a body to be accepted.
        if (!text.empty()) text.back() = static_cast<char>(input_.ConsumeIntegralInRange(32, 126));
        return text;
      }
      default:
        return encodeBase64(input_.ConsumeRandomLengthString(48));
    }
  }
  std::string limit() {
    // Page sizes 1 to 4 make even a few matching rows span several pages.
    if (input_.ConsumeIntegralInRange<int>(0, 7) > 0) {
      return std::to_string(input_.ConsumeIntegralInRange<int>(1, 4));
    }
    ruled = false;
    return toUtf8Lossy(input_.ConsumeRandomLengthString(8));
  }

 private:
  FuzzedDataProvider& input_;
};

// Values 0 and 1 of eight make a clear or a delete; the other six make a put. A guard built from
// model.read holds the body from before the batch, so an earlier operation in the same batch can
// still make it fail.
RecordOp makeOperation(FuzzedDataProvider& input, Texts& texts, const RecordModel& model) {
  RecordOp op;
  switch (input.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
      op.action = RecordOp::Action::clear;
      op.kind = texts.kind();
      return op;
    case 1:
      op.action = RecordOp::Action::remove;
      op.kind = texts.kind();
      op.id = texts.id();
      return op;
    default:
      break;
  }
  op.kind = texts.kind();
  op.id = texts.id();
  op.day = texts.day();
  op.created = texts.created();
  op.body = texts.body();
  switch (input.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
      // The outer optional says there is a guard, and the inner one is the expected body; here the
      // guard expects no row.
      op.expect.emplace(std::nullopt);
      break;
    case 1:
      op.expect.emplace(model.read(op.kind, op.id));
      break;
    case 2:
      op.expect.emplace(texts.body());
      break;
    default:
      break;
  }
  return op;
}

void writeBatch(FuzzedDataProvider& input, RecordHarness& h) {
  Texts texts(input);
  RecordBatch batch(input.ConsumeIntegralInRange<std::size_t>(0, kMostOperations));
  for (RecordOp& op : batch) op = makeOperation(input, texts, h.model);
  const std::string text = batchText(batch);

  // The model changes only when a batch applies whole, so it still holds these rows until the
  // apply below.
  const std::vector<ModelRow> before = h.model.rows();
  const Result<json> reply = h.write(text);
  if (!reply) {
    require(h.stored() == before, "a refused batch leaves the database as it was", text);
    // An "invalid batch" refusal is allowed only when some text broke the rules. Any other refusal
    // must be a guard conflict that the model finds too: if operation 2's guard fails first, the
    // error must start with "conflict: operation 2 ".
    if (reply.error().starts_with("invalid batch")) {
      require(!texts.ruled, "a batch within the rules is not refused", reply.error());
      return;
    }
    const std::optional<std::size_t> conflict = h.model.apply(batch);
    require(conflict.has_value() &&
                reply.error().starts_with("conflict: operation " + std::to_string(*conflict) + " "),
            "a batch fails only at the first guard that fails", reply.error() + "\n" + text);
    return;
  }
  // When the bridge accepted the batch, the model must accept it as well, and the whole table, in
  // insertion order, must then equal the model.
  require(reply.value().is_null(), "a written batch answers null");
  require(!h.model.apply(batch).has_value(), "a batch whose guard fails is not written", text);
  h.requireStoredAsModel("a written batch is in the database whole", text);
}

void readRow(FuzzedDataProvider& input, RecordHarness& h) {
  Texts texts(input);
  const std::string kind = texts.kind();
  const std::string id = texts.id();
  const Result<json> reply = h.host.call("record_read", json{{"kind", kind}, {"id", id}});
  if (!reply) {
    require(!texts.ruled, "a read within the rules answers", reply.error());
    return;
  }
  const std::optional<std::string> body = h.model.read(kind, id);
  require(reply.value() == (body ? json(*body) : json(nullptr)), "a read gives the stored body",
          kind + "/" + id);
}

void queryRows(FuzzedDataProvider& input, RecordHarness& h) {
  Texts texts(input);
  const std::string kind = texts.kind();
  // Each side is left open half the time, since "" is read as unbounded by both model.select and
  // the query.
  const std::string from = input.ConsumeBool() ? "" : texts.day();
  const std::string to = input.ConsumeBool() ? "" : texts.day();
  const std::string limit = texts.limit();
  std::vector<ModelRow> rows;
  std::string error;
  // queryAll follows the cursors until the next cursor is null. A refusal of any page is allowed
  // only for a text off the rules.
  if (!h.queryAll(kind, from, to, limit, rows, error)) {
    require(!texts.ruled, "a query within the rules answers", error);
    return;
  }
  const std::string detail = kind + " " + from + ".." + to + " by " + limit;
  const std::vector<ModelRow> expected = h.model.select(kind, from, to);
  require(rows == expected, "the pages give every row within the days once, newest first",
          detail + "\npages: " + describeRows(rows) + "\nmodel: " + describeRows(expected));

  // The count takes no cursor or limit, so it must equal the rows gathered across every page.
  const Result<json> count =
      h.host.call("record_count", json{{"kind", kind}, {"fromDay", from}, {"toDay", to}});
  require(count.ok() && count.value() == json(rows.size()), "the count agrees with the pages",
          detail);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  RecordHarness& h = harness();
  // Every input starts from an empty database and model, so a failure depends on that input alone.
  h.startAfresh();
  for (std::size_t command = 0; command < kMostCommands && input.remaining_bytes() > 0; ++command) {
    // Cases 0 and 1 give writes half the commands; reads and queries take a quarter each.
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
      case 0:
      case 1:
        writeBatch(input, h);
        break;
      case 2:
        readRow(input, h);
        break;
      default:
        queryRows(input, h);
        break;
    }
  }
  return 0;
}
