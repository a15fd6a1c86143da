#pragma once

// The few operating-system calls the portable core makes by name rather than through the
// interfaces of platform.hpp: they sit below every command, with no host at hand. Each platform
// links its own answers into the core (host/platform/linux/core_calls,
// host/platform/windows/core_calls); writeFileAtomically, readFileBytes, removeFile and
// syncFolder come from there too.

#include <cstdint>
#include <ctime>
#include <span>

#include "base/result.hpp"

namespace duzov {

// The running process's identifier.
std::uint64_t currentProcessId();

// The calendar time in the machine's time zone, the same way from any thread.
std::tm localCalendarTime(std::time_t moment);

// The system's own error for creating a folder where a file stands ("File exists").
Error fileStandsAtFolderError();

// Fills `bytes` from the operating system's cryptographically secure random source, or fails
// with its error; never falls back to anything weaker.
Status fillRandomBytes(std::span<std::uint8_t> bytes);

}  // namespace duzov
