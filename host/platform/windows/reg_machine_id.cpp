/*
 * Reads the machine GUID by running reg.exe and parsing its output. The tool's full path is built
 * from the system folder. Its standard output goes to an inheritable pipe, while its standard
 * input and standard error go to NUL. All output is read until the pipe closes, then the function
 * waits for the process and hands the text to parseRegQueryOutput. Handle closes each pipe, device
 * and process handle on every return path.
 */
#include "reg_machine_id.hpp"

#include <windows.h>

#include <string>
#include <vector>

#include "files/device_id.hpp"

namespace duzov::windows_system {

namespace {

std::optional<std::wstring> registryToolPath() {
  // If the buffer is too small, GetSystemDirectoryW returns the size needed including the
  // terminator; otherwise it returns the length without it. For example, if 300 characters are
  // needed, the buffer is resized to 300 and the second call returns 299.
  std::vector<wchar_t> folder(MAX_PATH);
  UINT length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
  if (length > folder.size()) {
    folder.resize(length);
    length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
  }
  if (length == 0 || length > folder.size()) return std::nullopt;
  return std::wstring(folder.data(), length) + L"\\reg.exe";
}

// Sole owner of a Win32 handle. Null and INVALID_HANDLE_VALUE both count as empty, and copying is
// deleted so that no handle is closed twice.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  // Lets a call such as CreatePipe write a handle in place; here it is used only on empty handles.
  HANDLE* out() { return &handle_; }
  void reset() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace

std::optional<std::string> RegistryMachineId::machineIdentifier() {
  const std::optional<std::wstring> tool = registryToolPath();
  if (!tool) return std::nullopt;

  // bInheritHandle is TRUE, so the child can receive the pipe's write end and the NUL handle.
  SECURITY_ATTRIBUTES inheritable{static_cast<DWORD>(sizeof(SECURITY_ATTRIBUTES)), nullptr, TRUE};
  Handle outputRead;
  Handle outputWrite;
  if (!CreatePipe(outputRead.out(), outputWrite.out(), &inheritable, 0)) return std::nullopt;
  // Only the write end is meant for the child, so the read end is made non-inheritable.
  SetHandleInformation(outputRead.get(), HANDLE_FLAG_INHERIT, 0);
  // No standard input; the error text is not used, so it goes to the null device too.
  Handle nullDevice(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0,
                                nullptr));
  if (nullDevice.get() == INVALID_HANDLE_VALUE) return std::nullopt;

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullDevice.get();
  startup.hStdOutput = outputWrite.get();
  startup.hStdError = nullDevice.get();

  std::wstring commandLine =
      L"\"" + *tool + L"\" query HKLM\\SOFTWARE\\Microsoft\\Cryptography /v MachineGuid";
  PROCESS_INFORMATION process{};
  // bInheritHandles TRUE is needed for the STARTF_USESTDHANDLES handles to reach the child.
  if (!CreateProcessW(tool->c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return std::nullopt;
  }
  Handle processHandle(process.hProcess);
  Handle threadHandle(process.hThread);
  // Our copy of the write end must close, or the read below never sees the end.
  outputWrite.reset();

  std::string output;
  char buffer[4096];
  DWORD done = 0;
  // The loop ends when ReadFile fails, which happens once every write end is closed and the pipe
  // is drained, or when it returns zero bytes.
  while (ReadFile(outputRead.get(), buffer, sizeof buffer, &done, nullptr) && done > 0) {
    output.append(buffer, done);
  }
  // The wait comes after the read. Waiting first could stall if the child blocked on a full pipe.
  WaitForSingleObject(processHandle.get(), INFINITE);
  // Success rests on parsing the output text alone; the child's exit code is not read.
  return parseRegQueryOutput(output);
}

}  // namespace duzov::windows_system
