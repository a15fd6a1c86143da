#include "bridge/bridge_message.hpp"

#include <gtest/gtest.h>

namespace duzov {
namespace {

struct ReadCase {
  const char* name;
  std::string text;
  std::string command;
  json args;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class BridgeMessageRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(BridgeMessageRead, GivesTheCommandAndWhatThePagePassed) {
  const ReadCase& c = GetParam();
  const Result<BridgeMessage> message = decodeBridgeMessage(c.text);
  ASSERT_TRUE(message.ok()) << message.error();
  EXPECT_EQ(message.value().command, c.command);
  EXPECT_EQ(message.value().args, c.args);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BridgeMessageRead,
    ::testing::Values(
        ReadCase{"as_the_page_posts",
                 R"({"command":"save_backup_file","args":{"filename":"b.bak","data":"\u20b9"}})",
                 "save_backup_file", json{{"filename", "b.bak"}, {"data", "\xE2\x82\xB9"}}},
        ReadCase{"no_arguments", R"({"command":"load_db"})", "load_db", json::object()},
        // What the page passed is the dispatcher's to judge: it names the missing key.
        ReadCase{"arguments_not_an_object", R"({"command":"save_db","args":null})", "save_db",
                 json(nullptr)},
        ReadCase{"unknown_name", R"({"command":"format_disk","args":{}})", "format_disk",
                 json::object()},
        ReadCase{"nul_in_the_name", R"({"command":"load_db\u0000x"})", std::string("load_db\0x", 9),
                 json::object()}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// Once the bridge answered these with "command  not found", naming no command and not saying
// that the message itself could not be read. The third holds a lone surrogate, as the page's own
// JSON writes one.
TEST(BridgeMessage, AMessageWithoutATextCommandIsRefusedAsSuch) {
  const std::string texts[] = {
      "",
      "not json",
      R"({"command":"save_db","args":{"data":"\udc00"}})",
      R"(["load_db"])",
      R"({"args":{}})",
      R"({"command":5})",
      R"({"command":"load_db"} trailing)",
  };
  for (const std::string& text : texts) {
    const Result<BridgeMessage> message = decodeBridgeMessage(text);
    ASSERT_FALSE(message.ok()) << text;
    EXPECT_NE(message.error().find("cannot read the command message"), std::string::npos)
        << message.error();
  }
}

TEST(BridgeMessage, AValueReachesThePageAsJsonTextWithInvalidBytesReplaced) {
  EXPECT_EQ(replyValueText(json{{"rows", json::array()}, {"next", nullptr}}),
            R"({"rows":[],"next":null})");
  EXPECT_EQ(replyValueText(json(std::string("a\0b", 3))), R"("a\u0000b")");
  EXPECT_EQ(replyValueText(json("ab\xFF")), "\"ab\xEF\xBF\xBD\"");
}

// Found while taking the reading out of the window's bridge: an error went to the page as a C
// text, so a NUL (from a command name the page sent) cut it short.
TEST(BridgeMessage, AnErrorReachesThePageWholeAsUtf8) {
  EXPECT_EQ(replyErrorText("invalid backup filename"), "invalid backup filename");
  EXPECT_EQ(replyErrorText(std::string("command a\0b not found", 21)),
            "command a\xEF\xBF\xBD"
            "b not found");
  EXPECT_EQ(replyErrorText("file \xFF: gone"), "file \xEF\xBF\xBD: gone");
}

}  // namespace
}  // namespace duzov
