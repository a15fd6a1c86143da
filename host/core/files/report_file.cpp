/*
 * Turns a Base64 report from the pages into bytes, asks the platform's Save dialog for a path and
 * writes the bytes there atomically. The reply comes at once when the Base64 is bad, and otherwise
 * later from the dialog's callback.
 */
#include "files/report_file.hpp"

#include "base/base64.hpp"
#include "files/atomic_file.hpp"

namespace duzov {

namespace fs = std::filesystem;

void save_report_file(const HostContext& context, const std::string& defaultName,
                      const std::string& dataB64, const std::string& filterName,
                      const std::string& filterExt, CommandReply reply) {
  Result<std::string> document = decodeBase64(dataB64);
  if (!document) {
    reply(Error{document.error()});
    return;
  }
  // The decoded bytes and the reply are moved into the callback, because it may run after this
  // function has returned.
  context.dialogs.chooseSaveFile(SaveFileRequest{defaultName, filterName, filterExt},
                                 [reply = std::move(reply), bytes = std::move(document).value()](
                                     std::optional<fs::path> chosen) {
                                   // No path means the dialog was cancelled, which is answered
                                   // with false rather than an error.
                                   if (!chosen) {
                                     reply(json(false));
                                     return;
                                   }
                                   const Status written = writeFileAtomically(*chosen, bytes);
                                   if (!written) {
                                     reply(Error{written.error()});
                                     return;
                                   }
                                   reply(json(true));
                                 });
}

}  // namespace duzov
