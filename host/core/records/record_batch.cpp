/*
 * Turns the JSON text of a record batch into `RecordOp`s, and refuses the whole batch at its first
 * fault. One parse with a key-watching callback catches a field given twice within an operation.
 * Each array element then goes through `readOperation`, which checks `op`, refuses unknown fields
 * and reads each text field through its `FieldRule`. Every error names the operation's index and
 * the field.
 */
#include "records/record_batch.hpp"

#include <algorithm>
#include <set>

#include "base/json.hpp"
#include "records/record_fields.hpp"

namespace duzov {

namespace {

// One rule per text field: the JSON name, a check that yields a problem text or none, and the
// `RecordOp` member it fills. This lets one `readText` serve all five fields.
struct FieldRule {
  const char* name;
  FieldCheck problem;
  std::string RecordOp::*target;
};

constexpr FieldRule kKindField{"kind", kindProblem, &RecordOp::kind};
constexpr FieldRule kIdField{"id", idProblem, &RecordOp::id};
constexpr FieldRule kDayField{"day", dayProblem, &RecordOp::day};
constexpr FieldRule kCreatedField{"created", createdProblem, &RecordOp::created};
constexpr FieldRule kBodyField{"body", bodyProblem, &RecordOp::body};

class OperationReader {
 public:
  OperationReader(std::size_t index, const json& object) : index_(index), object_(object) {}

  Error fault(std::string_view field, std::string_view problem) const {
    return Error{"invalid batch: operation " + std::to_string(index_) + ", field `" +
                 std::string(field) + "`: " + std::string(problem)};
  }

  // The member is set only after the value is present, is a text and passes the rule's check.
  std::optional<Error> readText(const FieldRule& rule, RecordOp& op) const {
    const auto value = object_.find(rule.name);
    if (value == object_.end()) return fault(rule.name, "missing");
    if (!value->is_string()) return fault(rule.name, "must be a text");
    const std::string& text = value->get_ref<const std::string&>();
    if (auto problem = rule.problem(text)) return fault(rule.name, *problem);
    op.*rule.target = text;
    return std::nullopt;
  }

  // `expect` keeps three states. An absent field leaves `op.expect` empty, null stores an empty
  // inner value, and a text stores that text.
  std::optional<Error> readExpect(RecordOp& op) const {
    const auto value = object_.find("expect");
    if (value == object_.end()) return std::nullopt;
    if (value->is_null()) {
      op.expect.emplace(std::nullopt);
      return std::nullopt;
    }
    if (!value->is_string()) return fault("expect", "must be a text or null");
    op.expect.emplace(value->get<std::string>());
    return std::nullopt;
  }

  // A misspelt field (say "expct") would silently drop a guard, so unknown fields are refused.
  std::optional<Error> onlyFields(std::initializer_list<std::string_view> allowed) const {
    for (const auto& [key, value] : object_.items()) {
      if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
        return fault(key, "is not a field of this operation");
      }
    }
    return std::nullopt;
  }

 private:
  std::size_t index_;
  const json& object_;
};

// A non-text `op` such as 5 compares unequal to all three names and ends up at the last branch.
// Unknown fields are refused before any value is read, and each later read runs only while there
// is no fault yet.
Result<RecordOp> readOperation(std::size_t index, const json& object) {
  const OperationReader reader(index, object);
  if (!object.is_object()) return reader.fault("op", "an operation must be a JSON object");
  const auto action = object.find("op");
  if (action == object.end()) return reader.fault("op", "missing");
  RecordOp op;
  std::optional<Error> fault;
  if (*action == "put") {
    op.action = RecordOp::Action::put;
    fault = reader.onlyFields({"op", "kind", "id", "day", "created", "body", "expect"});
    for (const FieldRule* rule :
         {&kKindField, &kIdField, &kDayField, &kCreatedField, &kBodyField}) {
      if (!fault) fault = reader.readText(*rule, op);
    }
    if (!fault) fault = reader.readExpect(op);
  } else if (*action == "delete") {
    op.action = RecordOp::Action::remove;
    fault = reader.onlyFields({"op", "kind", "id"});
    if (!fault) fault = reader.readText(kKindField, op);
    if (!fault) fault = reader.readText(kIdField, op);
  } else if (*action == "clear") {
    op.action = RecordOp::Action::clear;
    fault = reader.onlyFields({"op", "kind"});
    if (!fault) fault = reader.readText(kKindField, op);
  } else {
    return reader.fault("op", "must be \"put\", \"delete\" or \"clear\"");
  }
  if (fault) return *fault;
  return op;
}

}  // namespace

// The callback's depth 1 is an element of the top-level array, and depth 2 is that element's own
// keys. The counter rises when each element ends, so it equals the index `readOperation` reports
// later. For example, `[{"op":"put","id":"a","id":"b"}]` gives "operation 0, field `id`: given
// twice". Only the first repeat is kept, and keys deeper than depth 2 are not watched.
Result<RecordBatch> parseRecordBatch(std::string_view text) {
  // The JSON library keeps the last of two equal keys silently; an operation that names a
  // field twice is ambiguous, so it is refused.
  std::size_t operation = 0;
  std::set<std::string> fieldsSeen;
  std::optional<Error> repeated;
  const json::parser_callback_t watchKeys = [&](int depth, json::parse_event_t event,
                                                json& parsed) {
    if (depth == 1 && event == json::parse_event_t::object_start) fieldsSeen.clear();
    const bool elementEnds = event == json::parse_event_t::object_end ||
                             event == json::parse_event_t::array_end ||
                             event == json::parse_event_t::value;
    if (depth == 1 && elementEnds) ++operation;
    if (depth == 2 && event == json::parse_event_t::key && !repeated &&
        !fieldsSeen.insert(parsed.get<std::string>()).second) {
      repeated = Error{"invalid batch: operation " + std::to_string(operation) + ", field `" +
                       parsed.get<std::string>() + "`: given twice"};
    }
    return true;
  };
  const json document = json::parse(text, watchKeys, /*allow_exceptions=*/false);
  if (document.is_discarded()) return Error{"invalid batch: the text is not JSON"};
  // Repeated keys are reported before the array check.
  if (repeated) return *repeated;
  if (!document.is_array()) return Error{"invalid batch: the text must be a JSON array"};

  RecordBatch batch;
  batch.reserve(document.size());
  // The first operation that does not read ends the loop, and no partial batch is returned.
  for (std::size_t index = 0; index < document.size(); ++index) {
    Result<RecordOp> op = readOperation(index, document[index]);
    if (!op) return Error{op.error()};
    batch.push_back(std::move(op).value());
  }
  return batch;
}

}  // namespace duzov
