// Dialogs take turns, and every message to the bridge is answered exactly once: a table of
// turn cases, then a property test that sends random interleavings of every lane's commands
// while dialogs and print jobs are answered, cancelled, failed and answered twice at random
// moments. DUZOV_PROPERTY_SEED repeats a run; the seed is printed with every failure.

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "bridge/dialog_turns.hpp"
#include "property_seed.hpp"
#include "test_host.hpp"

namespace duzov::testing {
namespace {

using Clock = std::chrono::steady_clock;

// A person in front of the screen, answering when the test says so.
class ScriptedScreen {
 public:
  // One dialog on the screen and the callback that answers it, kept until answerOldest removes it.
  struct Shown {
    std::string what;
    std::function<void(bool chosen)> answer;  // false: cancelled or closed
  };

  void show(std::string what, std::function<void(bool)> answer) {
    ++shownTotal;
    shown.push_back({std::move(what), std::move(answer)});
    // mostAtOnce is what the tests assert stays at one: dialogs must take turns.
    mostAtOnce = std::max(mostAtOnce, shown.size());
  }

  // Answers the oldest dialog on the screen; the dialog may answer once more by mistake.
  void answerOldest(bool chosen, bool twice) {
    // Callers check that shown is not empty first; the dialog is taken out before its answer runs,
    // so any dialog that answer leads to goes onto a vector that no longer holds this one.
    Shown dialog = std::move(shown.front());
    shown.erase(shown.begin());
    dialog.answer(chosen);
    // The opposite second answer lets the tests check that each message is still answered exactly
    // once.
    if (twice) dialog.answer(!chosen);
  }

  std::vector<Shown> shown;
  std::size_t mostAtOnce = 0;
  int shownTotal = 0;
};

class ScriptedDialogs final : public Dialogs {
 public:
  ScriptedDialogs(ScriptedScreen& screen, fs::path folder) : screen_(screen), folder_(folder) {}
  void pickFolder(PathAnswer answer) override {
    // A chosen folder dialog always answers the fixture's folder; a chosen save dialog answers the
    // proposed name inside it.
    screen_.show("folder", [this, answer](bool chosen) {
      answer(chosen ? std::optional<fs::path>(folder_) : std::nullopt);
    });
  }
  void chooseSaveFile(const SaveFileRequest& request, PathAnswer answer) override {
    screen_.show("save " + request.proposedName, [this, request, answer](bool chosen) {
      answer(chosen ? std::optional<fs::path>(folder_ / request.proposedName) : std::nullopt);
    });
  }

 private:
  ScriptedScreen& screen_;
  fs::path folder_;
};

class ScriptedPrinting final : public PrintBackend {
 public:
  explicit ScriptedPrinting(ScriptedScreen& screen) : screen_(screen) {}
  void choosePrinter(const PrinterDialogRequest& request, ChoiceAnswer answer) override {
    // A chosen printer is always named "Receipt" and keeps the paper the request asked for; a
    // cancel answers nullopt.
    screen_.show("printer", [request, answer](bool chosen) {
      if (!chosen) return answer(std::nullopt);
      PrinterChoice choice;
      choice.printer = "Receipt";
      choice.paper = request.paper;
      answer(choice);
    });
  }
  void printDocument(const std::string&, const PrinterChoice&, const PaperChoice&,
                     PrintAnswer answer) override {
    // Printing shows no dialog; each answer waits in jobs until the test finishes or fails it.
    jobs.push_back(std::move(answer));
  }
  void printPage(const PrinterChoice&, const PaperChoice&, PrintAnswer answer) override {
    jobs.push_back(std::move(answer));
  }

  std::vector<PrintAnswer> jobs;  // printing, not yet finished

 private:
  ScriptedScreen& screen_;
};

class DialogTurnsTest : public HostTest {
 protected:
  // Members are built in declaration order, which this chain needs: the screen before the scripted
  // backends holding it, turns before the turn-taking wrappers sharing it, and those wrappers
  // before bridgeContext, which refers to them.
  ScriptedScreen screen;
  ScriptedDialogs scriptedDialogs{screen, root.path()};
  ScriptedPrinting scriptedPrinting{screen};
  DialogTurns turns{mainThread};
  TurnTakingDialogs turnDialogs{scriptedDialogs, turns};
  TurnTakingPrinting turnPrinting{scriptedPrinting, turns};
  // Built by an immediately invoked lambda so records and printing can be set after construction,
  // with printing going through the turn-taking wrapper.
  HostContext bridgeContext = [this] {
    HostContext made{executable, knownFolders, machineId, turnDialogs};
    made.records = &*records;
    made.printing = &turnPrinting;
    return made;
  }();
};

TEST_F(DialogTurnsTest, DialogsShowOneAtATimeInTheOrderAsked) {
  struct Case {
    const char* name;
    std::vector<bool> answers;  // how each of three dialogs is answered, in turn
    bool twice;                 // each dialog answers once more by mistake
  };
  const std::vector<Case> cases{
      {"all chosen", {true, true, true}, false},
      {"all cancelled", {false, false, false}, false},
      {"mixed, each answering twice", {true, false, true}, true},
  };
  // All three dialogs are asked back to back, before any is answered.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> replies;
    turnDialogs.pickFolder(
        [&](const std::optional<fs::path>& p) { replies.push_back(p ? "folder" : "no folder"); });
    turnDialogs.chooseSaveFile({"a.pdf", "PDF", "pdf"}, [&](const std::optional<fs::path>& p) {
      replies.push_back(p ? p->filename().string() : "no file");
    });
    turnPrinting.choosePrinter({PrintKind::ticket, std::nullopt, rollPaper(PrintKind::ticket)},
                               [&](const std::optional<PrinterChoice>& p) {
                                 replies.push_back(p ? p->printer : "no printer");
                               });
    std::vector<std::string> order;
    for (std::size_t turn = 0; turn < 3; ++turn) {
      // Only one of the three is on screen at each turn, in the order asked.
      ASSERT_EQ(screen.shown.size(), 1U) << "turn " << turn;
      order.push_back(screen.shown.front().what);
      screen.answerOldest(c.answers[turn], c.twice);
      // The next dialog shows from the event loop, not from inside the answer.
      EXPECT_TRUE(screen.shown.empty());
      // Running the main thread's queued work is what shows the next dialog.
      mainThread.runPending();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"folder", "save a.pdf", "printer"}));
    EXPECT_EQ(replies, (std::vector<std::string>{c.answers[0] ? "folder" : "no folder",
                                                 c.answers[1] ? "a.pdf" : "no file",
                                                 c.answers[2] ? "Receipt" : "no printer"}));
    EXPECT_FALSE(turns.dialogOpen());
    // Reset so the next case measures its own peak.
    screen.mostAtOnce = 0;
  }
}

TEST_F(DialogTurnsTest, QuickCommandsAnswerAtOnceWhileADialogIsOpen) {
  std::optional<Result<json>> picked;
  // pick_folder takes the dialog turn and its answer stays pending until the dialog is answered.
  dispatchCommand("pick_folder", json::object(), bridgeContext,
                  [&](Result<json> r) { picked.emplace(std::move(r)); });
  ASSERT_EQ(screen.shown.size(), 1U);
  for (const char* quick : {"paths_configured", "get_data_paths", "list_backup_files"}) {
    bool answered = false;
    dispatchCommand(quick, json::object(), bridgeContext,
                    [&](const Result<json>&) { answered = true; });
    EXPECT_TRUE(answered) << quick << " waited on the open dialog";
  }
  // A ticket printed on the saved printer goes out while the folder dialog is still open.
  PrinterChoices saved;
  saved.ticket = PrinterChoice{"Receipt", {{"printer", "Receipt"}}, rollPaper(PrintKind::ticket)};
  ASSERT_TRUE(writePrinterChoices(bridgeContext, saved).ok());
  bool printed = false;
  // With "saved" the stored ticket printer is used, so no printer dialog is needed and the job
  // starts at once.
  dispatchCommand(
      "print_document",
      {{"kind", "ticket"}, {"document", "<p>1</p>"}, {"choose", "saved"}, {"lengthMm", ""}},
      bridgeContext, [&](const Result<json>& r) { printed = r.ok(); });
  ASSERT_EQ(scriptedPrinting.jobs.size(), 1U);
  // Finishing the job answers print_document while the folder dialog still waits.
  scriptedPrinting.jobs.front()(Done{});
  EXPECT_TRUE(printed);
  EXPECT_FALSE(picked.has_value());
  screen.answerOldest(false, false);
  ASSERT_TRUE(picked.has_value());
  // Cancelling the folder dialog answers pick_folder with null.
  EXPECT_EQ(picked->value(), json(nullptr));
}

// One message of the property test and how it was answered.
struct Sent {
  std::string command;
  bool quick = false;  // must be answered before dispatch returns
  Clock::time_point at;
  // Counts every call of the answer; the test requires exactly one.
  int answers = 0;
  // Set from the first answer only; later answers are just counted.
  std::chrono::microseconds waited{0};
};

// Builds plausible arguments per command; serial, the message's index, keeps report names and
// transaction ids distinct between messages.
json randomArgs(const std::string& command, std::mt19937& random, int serial) {
  const auto pick = [&](std::vector<std::string> texts) {
    return texts[std::uniform_int_distribution<std::size_t>(0, texts.size() - 1)(random)];
  };
  if (command == "get_printer" || command == "choose_printer") {
    return {{"kind", pick({"ticket", "summary"})}};
  }
  if (command == "print_document") {
    // "saved" appears twice in the choose list, so it is picked two times in three.
    return {{"kind", pick({"ticket", "summary"})},
            {"document", "<p>ticket</p>"},
            {"choose", pick({"saved", "saved", "dialog"})},
            {"lengthMm", pick({"", "80.5"})}};
  }
  if (command == "print_page") {
    return {{"kind", "summary"}, {"choose", pick({"saved", "dialog"})}};
  }
  if (command == "save_report_file") {
    return {{"defaultName", "report-" + std::to_string(serial) + ".pdf"},
            {"dataB64", "JVBERi0xLjQK"},
            {"filterName", "PDF"},
            {"filterExt", "pdf"}};
  }
  if (command == "save_report_document") {
    return {{"defaultName", "report-" + std::to_string(serial) + ".pdf"},
            {"plan", R"({"title":"T","periodLabel":"P","generatedLine":"G","blocks":[]})"}};
  }
  if (command == "load_backup_file") return {{"filename", "backup_1700000000000.bak"}};
  if (command == "record_write") {
    return {{"batch",
             json::array({putOp("transaction", "t" + std::to_string(serial), "2024-05-01", "MQ==")})
                 .dump()}};
  }
  if (command == "record_count") {
    return {{"kind", "transaction"}, {"fromDay", "2024-05-01"}, {"toDay", "2024-05-31"}};
  }
  return json::object();  // set_data_paths among them: its keys missing, it is answered at once
}

TEST_F(DialogTurnsTest, EveryMessageIsAnsweredExactlyOnceWhateverTheInterleaving) {
  // The seed is traced on every failure so the same run can be repeated.
  const unsigned seed = propertySeed();
  SCOPED_TRACE("DUZOV_PROPERTY_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);

  // The quick commands answer inside dispatch; the others later, from their lane or person.
  const std::vector<std::pair<std::string, bool>> commands{
      {"paths_configured", true},      {"get_data_paths", true},   {"list_backup_files", true},
      {"get_printer", true},           {"load_backup_file", true}, {"no_such_command", true},
      {"set_data_paths", true},        {"pick_folder", false},     {"save_report_file", false},
      {"save_report_document", false}, {"choose_printer", false},  {"print_document", false},
      {"print_page", false},           {"record_status", false},   {"record_write", false},
      {"record_count", false},         {"record_backup", false},
  };
  std::vector<Sent> sent;
  // Room for every message: each of the 3000 steps sends at most one.
  sent.reserve(4000);
  const auto send = [&](const std::string& command, bool quick) {
    const std::size_t index = sent.size();
    // Pushed before dispatch, since a quick command answers inside dispatchCommand and its
    // callback looks up this entry.
    sent.push_back({command, quick, Clock::now()});
    dispatchCommand(command, randomArgs(command, random, static_cast<int>(index)), bridgeContext,
                    [&sent, index](const Result<json>&) {
                      Sent& message = sent[index];
                      if (++message.answers == 1) {
                        message.waited = std::chrono::duration_cast<std::chrono::microseconds>(
                            Clock::now() - message.at);
                      }
                    });
    if (quick) {
      EXPECT_EQ(sent[index].answers, 1)
          << command << " (message " << index << ") was not answered at once";
    }
  };

  std::uniform_int_distribution<int> action(0, 99);
  std::uniform_int_distribution<std::size_t> anyCommand(0, commands.size() - 1);
  // Each step rolls 0 to 99: under 50 sends a random command, under 65 answers the oldest dialog
  // (half chosen, one in ten twice), under 80 finishes a random job (seven in ten done, the rest
  // failing); a roll whose dialog or job list is empty falls through, ending in running
  // main-thread work.
  for (int step = 0; step < 3000; ++step) {
    const int roll = action(random);
    if (roll < 50) {
      const auto& [command, quick] = commands[anyCommand(random)];
      send(command, quick);
    } else if (roll < 65 && !screen.shown.empty()) {
      screen.answerOldest(action(random) < 50, action(random) < 10);
    } else if (roll < 80 && !scriptedPrinting.jobs.empty()) {
      std::uniform_int_distribution<std::size_t> anyJob(0, scriptedPrinting.jobs.size() - 1);
      const std::size_t job = anyJob(random);
      PrintBackend::PrintAnswer finish = std::move(scriptedPrinting.jobs[job]);
      // The job leaves the list before its answer runs.
      scriptedPrinting.jobs.erase(scriptedPrinting.jobs.begin() + static_cast<long>(job));
      if (action(random) < 70) {
        finish(Done{});
      } else {
        finish(Error{"the printer is out of paper"});
      }
    } else {
      mainThread.runPending();
    }
    // After every step at most one dialog may be on screen.
    ASSERT_LE(screen.shown.size(), 1U) << "two dialogs on the screen at step " << step;
  }

  // The person answers whatever is left and the printers finish; everything is answered.
  const auto allAnswered = [&] {
    return std::all_of(sent.begin(), sent.end(), [](const Sent& m) { return m.answers > 0; });
  };
  // Each round runs main-thread work, cancels every dialog and finishes every job, until all
  // messages have an answer and no dialog holds the turn, or kReplyPatience has passed.
  const auto deadline = Clock::now() + kReplyPatience;
  bool drained = false;
  while (!drained && Clock::now() < deadline) {
    const int ran = mainThread.runPending();
    const bool answering = !screen.shown.empty() || !scriptedPrinting.jobs.empty();
    while (!screen.shown.empty()) screen.answerOldest(false, false);
    for (auto& job : scriptedPrinting.jobs) job(Done{});
    scriptedPrinting.jobs.clear();
    drained = allAnswered() && !turns.dialogOpen();
    // The record threads answer in their own time.
    if (!drained && ran == 0 && !answering)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(drained) << "some messages were never answered";

  // Longest first-answer wait per group, printed for reading only; the answer counts and
  // mostAtOnce are what is asserted.
  std::map<std::string, std::chrono::microseconds> longest;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].answers, 1) << sent[i].command << " (message " << i << ") answered "
                                  << sent[i].answers << " times";
    longest[sent[i].quick ? "quick" : "later"] =
        std::max(longest[sent[i].quick ? "quick" : "later"], sent[i].waited);
  }
  // Across the whole run and the drain, no two dialogs were ever on screen together.
  EXPECT_EQ(screen.mostAtOnce, 1U);
  // The later group's wait is printed in milliseconds, divided down from microseconds.
  std::cout << "[ property ] seed " << seed << ": " << sent.size() << " messages sent, "
            << std::count_if(sent.begin(), sent.end(), [](const Sent& m) { return m.answers; })
            << " answered, " << screen.shownTotal << " dialogs; longest wait: quick "
            << longest["quick"].count() << " us, dialogs, prints and records "
            << longest["later"].count() / 1000 << " ms (the person's and printer's moments "
            << "included)\n";
}

}  // namespace
}  // namespace duzov::testing
