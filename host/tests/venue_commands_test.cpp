#include "venue/venue_commands.hpp"

#include <gtest/gtest.h>

#include "test_host.hpp"
#include "venue/venue_status_board.hpp"

namespace duzov::testing {
namespace {

class VenueCommandsTest : public HostTest {};

TEST_F(VenueCommandsTest, ACounterInNoVenueIsAlone) {
  Result<json> status = call("venue_status");
  ASSERT_TRUE(status.ok()) << status.error();
  EXPECT_EQ(status.value(), (json{{"state", "alone"}}));
}

TEST_F(VenueCommandsTest, ACounterInAVenueShowsItsWorkersBoard) {
  VenueStatusBoard board("duzov@venue.lan:5432/venue", "G2");
  context.venue = &board;
  board.offline(1000, 37, "venue server duzov@venue.lan:5432/venue: connection refused");
  board.offline(5000, 38, "venue server duzov@venue.lan:5432/venue: timeout expired");
  Result<json> status = call("venue_status");
  ASSERT_TRUE(status.ok()) << status.error();
  EXPECT_EQ(status.value(),
            (json{{"state", "offline"},
                  {"server", "duzov@venue.lan:5432/venue"},
                  {"counter", "G2"},
                  {"offlineSince", 1000},
                  {"waiting", 38},
                  {"problem", "venue server duzov@venue.lan:5432/venue: timeout expired"}}));
  board.connected(0);
  Result<json> back = call("venue_status");
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value()["state"], "connected");
  EXPECT_EQ(back.value()["offlineSince"], nullptr);
  EXPECT_EQ(back.value()["problem"], nullptr);
  context.venue = nullptr;
}

}  // namespace
}  // namespace duzov::testing
