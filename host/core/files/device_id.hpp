#pragma once

// The device identifier, remembered in ".device-id" in the default data folder.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "base/result.hpp"
#include "bridge/platform.hpp"

namespace duzov {

inline constexpr std::string_view kDeviceIdFileName = ".device-id";

// The remembered identifier; else the system's own, trimmed and lower-cased; else a generated
// one. A newly obtained identifier is written to the file; a failed write is ignored.
Result<json> get_machine_id(const HostContext& context);

// (nanoseconds since 1970) XOR (process id << 32) as 32 lower-case hexadecimal digits.
std::string generateIdentifier(std::uint64_t nanosecondsSinceEpoch, std::uint64_t processId);

// The machine GUID from the output of `reg query HKLM\SOFTWARE\Microsoft\Cryptography /v
// MachineGuid`: the last piece of the first line naming MachineGuid, trimmed and lower-cased.
std::optional<std::string> parseRegQueryOutput(std::string_view output);

}  // namespace duzov
