// ZUVO Duzov on Linux: one GTK window holding a WebKitGTK view of the embedded pages.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>

#include "automation.hpp"
#include "bridge.hpp"
#include "bridge/command_table.hpp"
#include "bridge/dialog_turns.hpp"
#include "dialogs.hpp"
#include "documents/document_jobs.hpp"
#include "file_locks.hpp"
#include "files/legacy_migration.hpp"
#include "files/paths_config.hpp"
#include "gtk_printing.hpp"
#include "gtk_window.hpp"
#include "host_setup.hpp"
#include "keys/data_key_keeper.hpp"
#include "keys/key_file_store.hpp"
#include "keys/password_file_store.hpp"
#include "linux_system.hpp"
#include "main_thread.hpp"
#include "records/record_service.hpp"
#include "second_copy.hpp"
#include "secret_service_store.hpp"
#include "venue/venue_commands.hpp"
#include "venue/venue_service.hpp"
#include "venue_password_item.hpp"
#include "web_context.hpp"

int main(int argc, char** argv) {
  using namespace duzov;

  gtk::HostSetup setup;
  gtk::runOnStartupThread([&] { setup = gtk::assembleSetup(argc, argv); });

  if (!gtk_init_check(&argc, &argv)) {
    std::fputs(
        "zuvo-duzov: cannot open the window: no display could be opened "
        "(set DISPLAY, or run under xvfb-run)\n",
        stderr);
    return EXIT_FAILURE;
  }

  const linux_system::ProcSelfExecutable executable;
  const linux_system::XdgKnownFolders knownFolders;
  linux_system::MachineIdFile machineId;
  gtk::GlibMainThread mainThread;
  gtk::GtkDialogs gtkDialogs(&gtk::currentPageWindow);
  gtk::GtkPrinting gtkPrinting(&gtk::currentPageWindow);
  DialogTurns dialogTurns(mainThread);
  TurnTakingDialogs dialogs(gtkDialogs, dialogTurns);
  TurnTakingPrinting printing(gtkPrinting, dialogTurns);
  HostContext context{executable, knownFolders, machineId, dialogs};
  context.printing = &printing;

  // The venue's data key: in the desktop's keyring where a Secret Service answers, else in a
  // file of the user's configuration folder (never the program's or the data's, which are
  // copied to move). Neither is asked until the pages ask for the key.
  std::optional<std::filesystem::path> keyFile = userSettingsDir(knownFolders);
  if (keyFile) *keyFile /= kDataKeyFileName;
  DataKeyKeeper keys(&connectSecretService, std::make_unique<KeyFileStore>(keyFile));
  context.keys = &keys;

  // The venue server's password is kept as the data key is, in an item of its own. The venue
  // outlives the record threads, whose last writes still wake its worker.
  std::optional<std::filesystem::path> passwordFile = userSettingsDir(knownFolders);
  if (passwordFile) *passwordFile /= kVenuePasswordFileName;
  VenuePasswords venuePasswords(&connectVenuePasswordItem,
                                std::make_unique<PasswordFileStore>(passwordFile));
  VenueService venue(mainThread, venuePasswords);
  context.venue = &venue;

  // The record database opens before the window: its folder's lock tells a second copy of
  // the program, which must not write into the same records.
  linux_system::FlockFileLocks fileLocks;
  RecordService records(context, mainThread, fileLocks);
  context.records = &records;
  if (const RecordStart start = records.start(); start.inUseElsewhere) {
    gtk::reportAlreadyRunning(start.message, setup.automation);
    return EXIT_FAILURE;
  }

  // A counter in a venue starts its sync worker once the records are open; a sale never waits
  // for it.
  resumeVenue(context, [](const Result<json>& resumed) {
    if (!resumed) std::fprintf(stderr, "zuvo-duzov: venue: %s\n", resumed.error().c_str());
  });

  // After the records: a document still being written at exit stops, and removes its file,
  // before the record threads end.
  DocumentJobs documents(mainThread);
  context.documents = &documents;

  WebKitWebContext* web = gtk::createWebContext(setup);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  gtk::CommandBridge bridge(context);
  bridge.install(content);

  if (setup.automation) {
    gtk::serveAutomation(web, content, setup);
  } else {
    WebKitWebView* view = gtk::createPageView(web, content, false);
    gtk::createPageWindow(setup.window, view);
    webkit_web_view_load_uri(view, setup.startAddress.c_str());
  }
  migrateLegacyData(context);
  gtk_main();

  g_object_unref(content);
  g_object_unref(web);
  return EXIT_SUCCESS;
}
