#pragma once

// Dialogs that wait on a person take turns: one is on the screen at a time, the next is shown
// once the one before has been answered, in the order they were asked for. Nothing else waits
// on them: every other command, a print without a dialog included, runs as soon as it comes,
// so an open (or lost) dialog can never hold up the folder, backup and record commands.

#include <deque>
#include <functional>
#include <memory>

#include "bridge/platform.hpp"
#include "printing/print_backend.hpp"

namespace duzov {

class DialogTurns {
 public:
  explicit DialogTurns(MainThread& mainThread);
  ~DialogTurns() = default;
  DialogTurns(const DialogTurns&) = delete;
  DialogTurns& operator=(const DialogTurns&) = delete;

  // Called by the dialog when the person has answered it; the next dialog may then show. A
  // second call does nothing.
  using Finished = std::function<void()>;
  using Show = std::function<void(Finished)>;

  // Runs `show` now when no dialog is open, else when its turn comes. The next turn never
  // starts inside the answer of the one before: it is posted to the main thread.
  void take(Show show);

  // True while a dialog is on the screen (or about to be shown).
  bool dialogOpen() const { return open_; }

 private:
  void showNext();

  MainThread& mainThread_;
  std::deque<Show> waiting_;
  bool open_ = false;
  // Tells a turn's finish that arrives after the turns are gone to do nothing.
  std::shared_ptr<DialogTurns*> self_;
};

// The platform's folder and file dialogs, one at a time.
class TurnTakingDialogs final : public Dialogs {
 public:
  TurnTakingDialogs(Dialogs& dialogs, DialogTurns& turns) : dialogs_(dialogs), turns_(turns) {}
  void pickFolder(PathAnswer answer) override;
  void chooseSaveFile(const SaveFileRequest& request, PathAnswer answer) override;

 private:
  Dialogs& dialogs_;
  DialogTurns& turns_;
};

// The platform's printing, its print dialog taking turns with the other dialogs; prints go to
// the printer at once.
class TurnTakingPrinting final : public PrintBackend {
 public:
  TurnTakingPrinting(PrintBackend& printing, DialogTurns& turns)
      : printing_(printing), turns_(turns) {}
  void choosePrinter(const PrinterDialogRequest& request, ChoiceAnswer answer) override;
  void printDocument(const std::string& document, const PrinterChoice& printer,
                     const PaperChoice& paper, PrintAnswer answer) override;
  void printPage(const PrinterChoice& printer, const PaperChoice& paper,
                 PrintAnswer answer) override;

 private:
  PrintBackend& printing_;
  DialogTurns& turns_;
};

}  // namespace duzov
