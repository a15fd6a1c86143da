// record_write's batch text as any bytes: the text is refused before anything runs, or read as
// operations that read the same when written out again; then it is applied to a database that
// holds a few rows, and either applies whole or leaves the database as it was.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "record_harness.hpp"
#include "records/record_fields.hpp"

using namespace duzov;
using namespace duzov::fuzzing;

namespace {

RecordHarness& harness() {
  static RecordHarness instance;
  return instance;
}

// The rows the batch meets: the seed batches in the corpus guard, replace and delete them.
const RecordBatch& startingRows() {
  static const RecordBatch rows = [] {
    RecordBatch batch(3);
    batch[0] = {RecordOp::Action::put, "transaction", "t1", "2024-05-01", "", "U2FsdGVkX18=", {}};
    batch[1] = {RecordOp::Action::put, "settings", "local", "", "", "{\"x\":1}", {}};
    batch[2] = {RecordOp::Action::put, "expense", "e1", "2024-04-30", "", "text body", {}};
    return batch;
  }();
  return rows;
}

bool withinRules(const RecordOp& op) {
  const bool put = op.action == RecordOp::Action::put;
  return !kindProblem(op.kind) && (op.action == RecordOp::Action::clear || !idProblem(op.id)) &&
         (!put || (!dayProblem(op.day) && !createdProblem(op.created) && !bodyProblem(op.body)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Result<RecordBatch> parsed = parseRecordBatch(text);
  if (parsed) {
    for (const RecordOp& op : parsed.value()) {
      require(withinRules(op), "every operation read keeps the row rules", text);
    }
    const Result<RecordBatch> again = parseRecordBatch(batchText(parsed.value()));
    require(again.ok() && again.value().size() == parsed.value().size() &&
                std::equal(again.value().begin(), again.value().end(), parsed.value().begin(),
                           sameOperations),
            "the operations read the same when written out again", text);
  } else {
    require(parsed.error().starts_with("invalid batch: "), "a refusal names the batch",
            parsed.error());
  }

  RecordHarness& h = harness();
  h.startAfresh();
  require(h.write(batchText(startingRows())).ok(), "the starting rows are written");
  require(!h.model.apply(startingRows()), "the starting rows apply to the model");

  const Result<json> reply = h.write(text);
  if (!parsed) {
    require(!reply.ok() && reply.error() == parsed.error(), "a malformed batch is refused as such",
            text);
    h.requireStoredAsModel("a refused batch leaves the database as it was", text);
    return 0;
  }
  const std::optional<std::size_t> conflict = h.model.apply(parsed.value());
  if (conflict) {
    require(!reply.ok() &&
                reply.error().starts_with("conflict: operation " + std::to_string(*conflict) + " "),
            "a batch fails at its first failing guard", text);
  } else {
    require(reply.ok(), "a batch within the rules is written",
            reply.ok() ? "" : reply.error() + "\n" + text);
  }
  h.requireStoredAsModel("a batch applies whole or not at all", text);
  return 0;
}
