/*
 * Queues the platform's dialogs so only one is on screen at a time. A dialog request becomes a
 * Show function queued in DialogTurns; its Finished callback, wrapped together with the command's
 * answer so both happen once, ends the turn and posts the next Show to the main thread. Printing
 * itself bypasses the queue; only choosing a printer waits its turn.
 */
#include "bridge/dialog_turns.hpp"

#include <optional>
#include <utility>

namespace duzov {

namespace {

// Gives the first answer of a dialog to `answer` and ends its turn; a dialog that answers
// twice cannot answer a command twice or end the next dialog's turn.
template <class Value>
std::function<void(Value)> answeredOnce(std::function<void(Value)> answer,
                                        DialogTurns::Finished finished) {
  // The copies of the returned function share this one slot, so whichever copy is called first
  // takes the answer and the finish; later calls find it empty.
  auto pending =
      std::make_shared<std::optional<std::pair<std::function<void(Value)>, DialogTurns::Finished>>>(
          std::in_place, std::move(answer), std::move(finished));
  return [pending](Value value) {
    if (!pending->has_value()) return;
    auto [reply, finish] = std::move(**pending);
    pending->reset();
    finish();
    reply(std::move(value));
  };
}

}  // namespace

DialogTurns::DialogTurns(MainThread& mainThread)
    : mainThread_(mainThread), self_(std::make_shared<DialogTurns*>(this)) {}

void DialogTurns::take(Show show) {
  waiting_.push_back(std::move(show));
  if (!open_) showNext();
}

void DialogTurns::showNext() {
  if (waiting_.empty()) return;
  Show show = std::move(waiting_.front());
  waiting_.pop_front();
  open_ = true;
  // A per-turn guard, so a repeated finish from this dialog cannot clear open_ while a later
  // dialog is showing.
  auto finishedOnce = std::make_shared<bool>(false);
  show([weak = std::weak_ptr<DialogTurns*>(self_), finishedOnce] {
    if (*finishedOnce) return;
    *finishedOnce = true;
    // The weak handle fails once DialogTurns is destroyed, since the object held the only lasting
    // owner of the pointer in self_.
    const std::shared_ptr<DialogTurns*> self = weak.lock();
    if (!self) return;
    DialogTurns& turns = **self;
    turns.open_ = false;
    if (turns.waiting_.empty()) return;
    // The next dialog must not open from inside this one's answer (its signal handler).
    turns.open_ = true;
    // open_ stays true until the posted task runs, so a take() arriving in between queues instead
    // of opening a dialog alongside.
    turns.mainThread_.post([weak] {
      const std::shared_ptr<DialogTurns*> again = weak.lock();
      if (!again) return;
      (*again)->open_ = false;
      (*again)->showNext();
    });
  });
}

void TurnTakingDialogs::pickFolder(PathAnswer answer) {
  turns_.take([this, answer = std::move(answer)](DialogTurns::Finished finished) mutable {
    dialogs_.pickFolder(answeredOnce(std::move(answer), std::move(finished)));
  });
}

void TurnTakingDialogs::chooseSaveFile(const SaveFileRequest& request, PathAnswer answer) {
  turns_.take([this, request, answer = std::move(answer)](DialogTurns::Finished finished) mutable {
    dialogs_.chooseSaveFile(request, answeredOnce(std::move(answer), std::move(finished)));
  });
}

void TurnTakingPrinting::choosePrinter(const PrinterDialogRequest& request, ChoiceAnswer answer) {
  turns_.take([this, request, answer = std::move(answer)](DialogTurns::Finished finished) mutable {
    printing_.choosePrinter(request, answeredOnce(std::move(answer), std::move(finished)));
  });
}

void TurnTakingPrinting::printDocument(const std::string& document, const PrinterChoice& printer,
                                       const PaperChoice& paper, PrintAnswer answer) {
  printing_.printDocument(document, printer, paper, std::move(answer));
}

void TurnTakingPrinting::printPage(const PrinterChoice& printer, const PaperChoice& paper,
                                   PrintAnswer answer) {
  printing_.printPage(printer, paper, std::move(answer));
}

}  // namespace duzov
