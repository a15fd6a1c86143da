#pragma once

// The built-in configuration the window is made from, assembled once at start-up.

#include <filesystem>
#include <functional>
#include <string>

#include "bridge/app_config.hpp"

namespace duzov::gtk {

struct HostSetup {
  app::WindowConfig window;
  std::string startAddress;           // the page the window opens, e.g. app://main/index.html
  std::filesystem::path webDataDir;   // the web view's persistent storage
  std::filesystem::path webCacheDir;  // the web view's caches
  bool automation = false;            // driven by WebKitWebDriver (--automation)
};

// Reads the command line and the XDG folders into the configuration.
HostSetup assembleSetup(int argc, char** argv);

// Runs `work` on a thread with an 8 MiB stack and waits for it. Ends the program with a
// fatal message when that thread cannot be made.
void runOnStartupThread(const std::function<void()>& work);

}  // namespace duzov::gtk
