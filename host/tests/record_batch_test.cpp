/*
 * Tests parseRecordBatch, which turns a JSON text into a RecordBatch of RecordOp values or refuses
 * it with an error naming the operation's index and the field at fault. A parameterised suite
 * feeds malformed texts and looks for a piece of each error. Two plain tests cover the body size
 * limit and how every field, the expect guard included, lands in RecordOp.
 */
#include "records/record_batch.hpp"

#include <gtest/gtest.h>

#include "base/json.hpp"

namespace duzov {
namespace {

// Builds a valid put and lets extra replace or add fields through update, so put({{"id", "t2"}})
// differs only in its id.
json put(json extra = json::object()) {
  json op{{"op", "put"},         {"kind", "transaction"}, {"id", "t1"},
          {"day", "2024-05-01"}, {"created", ""},         {"body", "U2FsdGVkX18="}};
  op.update(extra);
  return op;
}

struct MalformedCase {
  const char* name;
  std::string text;
  const char* expected;  // a piece of the error text
};

// gtest prints parameters through PrintTo, so failures show only the case name instead of the
// whole text.
void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.name; }

class MalformedBatch : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedBatch, IsRefusedNamingTheOperationAndTheField) {
  const Result<RecordBatch> batch = parseRecordBatch(GetParam().text);
  ASSERT_FALSE(batch.ok());
  EXPECT_NE(batch.error().find(GetParam().expected), std::string::npos) << batch.error();
}

// One valid operation; the cases place it before the bad element so the error must name index 1 or
// 2 rather than 0.
const json kGood = put();

// The field_twice cases are raw strings because a json object cannot hold a key twice.
// misspelt_guard shows that unknown fields are refused, and field_of_another_op that a clear takes
// no id. The last lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedBatch,
    ::testing::Values(
        MalformedCase{"not_json", "[{", "not JSON"},
        MalformedCase{"object_not_array", kGood.dump(), "JSON array"},
        MalformedCase{"element_not_object", json::array({kGood, 5}).dump(),
                      "operation 1, field `op`"},
        MalformedCase{"op_missing", json::array({json{{"kind", "x"}}}).dump(),
                      "operation 0, field `op`: missing"},
        MalformedCase{"op_unknown", json::array({kGood, json{{"op", "upsert"}}}).dump(),
                      "operation 1, field `op`"},
        MalformedCase{"op_not_text", json::array({json{{"op", 1}}}).dump(),
                      "operation 0, field `op`"},
        MalformedCase{"kind_upper_case", json::array({kGood, put({{"kind", "Ticket"}})}).dump(),
                      "operation 1, field `kind`"},
        MalformedCase{"id_missing", json::array({json{{"op", "delete"}, {"kind", "x"}}}).dump(),
                      "operation 0, field `id`: missing"},
        MalformedCase{"id_too_long", json::array({put({{"id", std::string(129, 'x')}})}).dump(),
                      "operation 0, field `id`"},
        MalformedCase{"day_shape", json::array({kGood, kGood, put({{"day", "01-05-2024"}})}).dump(),
                      "operation 2, field `day`"},
        MalformedCase{"day_number", json::array({put({{"day", 20240501}})}).dump(),
                      "operation 0, field `day`: must be a text"},
        MalformedCase{"created_too_long",
                      json::array({put({{"created", std::string(41, '1')}})}).dump(),
                      "operation 0, field `created`"},
        MalformedCase{
            "body_missing",
            json::array(
                {json{{"op", "put"}, {"kind", "a"}, {"id", "b"}, {"day", ""}, {"created", ""}}})
                .dump(),
            "operation 0, field `body`: missing"},
        MalformedCase{"expect_number", json::array({put({{"expect", 3}})}).dump(),
                      "operation 0, field `expect`"},
        MalformedCase{"misspelt_guard", json::array({put({{"expct", nullptr}})}).dump(),
                      "operation 0, field `expct`"},
        MalformedCase{"field_of_another_op",
                      json::array({json{{"op", "clear"}, {"kind", "a"}, {"id", "b"}}}).dump(),
                      "operation 0, field `id`"},
        MalformedCase{"field_twice", R"([{"op":"clear","kind":"a","kind":"b"}])",
                      "operation 0, field `kind`: given twice"},
        MalformedCase{"field_twice_after_a_scalar", R"([5,{"op":"clear","kind":"a","kind":"b"}])",
                      "operation 1, field `kind`: given twice"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

// Built here rather than among the cases above, which every test process makes at start.
TEST(RecordBatch, ABodyOverSixteenMebibytesIsRefused) {
  // Exactly 16 * 1024 * 1024 = 16777216 bytes is accepted and one byte more is refused, so the
  // limit includes its bound.
  std::string body(16 * 1024 * 1024, 'A');
  EXPECT_TRUE(parseRecordBatch(json::array({put({{"body", body}})}).dump()).ok());
  body += 'A';
  const Result<RecordBatch> batch = parseRecordBatch(json::array({put({{"body", body}})}).dump());
  ASSERT_FALSE(batch.ok());
  EXPECT_NE(batch.error().find("operation 0, field `body`"), std::string::npos) << batch.error();
}

TEST(RecordBatch, ReadsEachOperationAndTellsAnAbsentGuardFromANullOne) {
  const json text = json::array({put(), put({{"id", "t2"}, {"expect", nullptr}}),
                                 put({{"id", "t3"}, {"expect", "old"}}),
                                 json{{"op", "delete"}, {"kind", "expense"}, {"id", "e1"}},
                                 json{{"op", "clear"}, {"kind", "commission"}}});
  const Result<RecordBatch> batch = parseRecordBatch(text.dump());
  ASSERT_TRUE(batch.ok()) << batch.error();
  const RecordBatch& ops = batch.value();
  ASSERT_EQ(ops.size(), 5u);
  EXPECT_EQ(ops[0].action, RecordOp::Action::put);
  EXPECT_EQ(ops[0].day, "2024-05-01");
  EXPECT_EQ(ops[0].body, "U2FsdGVkX18=");
  // With no expect field the outer optional stays empty, meaning no guard at all.
  EXPECT_FALSE(ops[0].expect.has_value());
  ASSERT_TRUE(ops[1].expect.has_value());
  // "expect": null gives an engaged outer optional holding an empty inner one, a guard that the
  // row must be absent.
  EXPECT_FALSE(ops[1].expect->has_value());
  EXPECT_EQ(ops[2].expect, std::optional<std::string>("old"));
  // The op text "delete" maps to Action::remove.
  EXPECT_EQ(ops[3].action, RecordOp::Action::remove);
  EXPECT_EQ(ops[3].id, "e1");
  EXPECT_EQ(ops[4].action, RecordOp::Action::clear);
  EXPECT_EQ(ops[4].kind, "commission");
  // An empty array is a valid, empty batch.
  EXPECT_TRUE(parseRecordBatch("[]").ok());
}

}  // namespace
}  // namespace duzov
