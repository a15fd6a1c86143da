#pragma once

// The bridge commands of printing: a ticket document or the window's page on the printer
// chosen for its kind, the choice of that printer, and what is chosen.

#include <functional>
#include <string>

#include "base/result.hpp"
#include "bridge/command_reply.hpp"
#include "bridge/platform.hpp"

namespace duzov {

// Prints `document`, a whole HTML document, for `kind` ("ticket", "summary"). `choose` is
// "saved" (the chosen printer; the dialog once when none is chosen yet) or "dialog" (the
// dialog first, whatever is chosen); what the dialog picks is saved for the next prints.
// `lengthMm` is the printed content's length on a roll, or empty when unknown.
// Replies {"printed": true, "printer": name} (with "warning" when the choice could not be
// saved), {"printed": false, "cancelled": true} when the dialog was cancelled, or the
// reason the print failed. Never prints twice: a failed print is not tried again.
void print_document(const HostContext& context, const std::string& kind,
                    const std::string& document, const std::string& choose,
                    const std::string& lengthMm, CommandReply reply);

// Prints the page shown in the window (its print style) for `kind`, as print_document does.
void print_page(const HostContext& context, const std::string& kind, const std::string& choose,
                CommandReply reply);

// Shows the print dialog only to choose the printer of `kind`, and saves the choice.
// Replies {"printer", "paper"} as get_printer does, or null when the dialog was cancelled.
void choose_printer(const HostContext& context, const std::string& kind, CommandReply reply);

// The printer chosen for `kind`: {"printer": name, "paper": the paper's display name}, or
// null when none is chosen.
Result<json> get_printer(const HostContext& context, const std::string& kind);

}  // namespace duzov
