#pragma once

// The answer to a start while another copy of the program works on the same record database.

#include <string>

namespace duzov::gtk {

// Prints one line to stderr and, unless `automation`, shows a message dialog
// "ZUVO Duzov is already running" with `detail` (which names the database file).
void reportAlreadyRunning(const std::string& detail, bool automation);

}  // namespace duzov::gtk
