#include "venue/venue_commands.hpp"

#include "venue/venue_status_board.hpp"

namespace duzov {

Result<json> venue_status(const HostContext& context) {
  if (context.venue == nullptr) return json{{"state", "alone"}};
  return context.venue->toJson();
}

}  // namespace duzov
