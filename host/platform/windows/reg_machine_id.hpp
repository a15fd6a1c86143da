#pragma once

// The Windows machine GUID, read through the registry tool.

#include <optional>
#include <string>

#include "bridge/platform.hpp"

namespace duzov::windows_system {

// Runs `reg query HKLM\SOFTWARE\Microsoft\Cryptography /v MachineGuid` and parses its output.
// The tool is started by its full path in the system folder, never by a bare name, so that a
// "reg" placed earlier on the search path (or in the current folder) cannot stand in for it.
class RegistryMachineId : public MachineIdSource {
 public:
  std::optional<std::string> machineIdentifier() override;
};

}  // namespace duzov::windows_system
