#pragma once

// The seed of a property test's random interleavings: DUZOV_PROPERTY_SEED replays a run;
// otherwise a new one. Callers put it in a SCOPED_TRACE, so every failure prints it.

#include <cstdlib>
#include <random>

namespace duzov::testing {

inline unsigned propertySeed() {
  const char* fromEnvironment = std::getenv("DUZOV_PROPERTY_SEED");
  return fromEnvironment != nullptr
             ? static_cast<unsigned>(std::strtoul(fromEnvironment, nullptr, 10))
             : std::random_device{}();
}

}  // namespace duzov::testing
