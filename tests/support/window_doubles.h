// Test doubles for the ports of the window's commands (ui/window_ports.h, ui/result_commands.h),
// shared by every window test program. They hold no toolkit, so the Qt tests, the toolkit-free
// command tests and the Win32 tests under Wine all use these. Each records what it was asked and
// answers from a queue the test fills.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ui/result_commands.h"
#include "ui/window_ports.h"

namespace trevallo::ui::testing {

// The first bytes of a workbook package (a zip), all the probe of a chosen file reads: a file
// holding them is taken when chosen. The tests that run on it never read further.
inline constexpr std::string_view kWorkbookHead("PK\x03\x04 workbook", 13);

class FakeOpenDialog : public FileOpenDialog {
public:
  void SetFilter(const std::string &filter) override { filter_ = filter; }
  void ShowOpen() override {
    shown_filters.push_back(filter_);
    name_ = answers.empty() ? "" : answers.front();
    if (!answers.empty()) answers.pop_front();
  }
  std::string FileName() const override { return name_; }

  std::deque<std::string> answers;        // one per ShowOpen; "" (or none left) is a cancel
  std::vector<std::string> shown_filters; // the filter in force at each ShowOpen

private:
  std::string filter_;
  std::string name_;
};

struct ShownMessage {
  bool error = false;
  std::string title;
  std::string text;
  bool operator==(const ShownMessage &) const = default;
};

inline void PrintTo(const ShownMessage &message, std::ostream *out) {
  *out << (message.error ? "error " : "") << message.title << "|" << message.text;
}

class FakeMessages : public Messages {
public:
  void Information(const std::string &text) override { Show({false, "信息提示", text}); }
  void Error(const std::string &title, const std::string &text) override {
    Show({true, title, text});
  }
  // The messages as "title|text", errors marked with a leading "!".
  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    for (const auto &m : shown)
      result.push_back((m.error ? "!" : "") + m.title + "|" + m.text);
    return result;
  }
  std::vector<ShownMessage> shown;
  // Called while each message shows, as the user would see the rest of the program meanwhile.
  std::function<void(const ShownMessage &)> while_shown;

private:
  void Show(ShownMessage message) {
    shown.push_back(message);
    if (while_shown) while_shown(message);
  }
};

class FakeShell : public Shell {
public:
  std::int32_t OpenAddress(const std::string &address) override {
    addresses.push_back(address);
    return result;
  }
  bool OpenFile(const std::string &path) override {
    files.push_back(path);
    return opens_files;
  }
  std::int32_t result = 42; // what OpenAddress answers: above 32 is handed on
  bool opens_files = true;
  std::vector<std::string> addresses, files;
};

// The Save dialog, the question whether to save, and the offer to open what was saved.
class FakeSavePrompts : public ResultPrompts, public OpenQuestion {
public:
  std::string AskSavePath(const std::string &suggested, const std::string &filter) override {
    suggested_names.push_back(suggested);
    filters.push_back(filter);
    if (save_paths.empty()) return {};
    std::string path = save_paths.front();
    save_paths.pop_front();
    return path;
  }
  SaveChangesAnswer AskSaveChanges(const std::string &question) override {
    questions.push_back(question);
    // A loop that never lets the result go fails its test instead of hanging it.
    if (questions.size() > kMostQuestions) throw std::logic_error("asked too often: " + question);
    if (answers.empty()) return otherwise;
    const SaveChangesAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  bool AskOpen(const std::string &path) override {
    offered.push_back(path);
    return open_answer;
  }
  static constexpr std::size_t kMostQuestions = 50;
  std::deque<std::string> save_paths;    // one per Save dialog; "" (or none left) is a cancel
  std::deque<SaveChangesAnswer> answers; // one per question; then `otherwise`
  SaveChangesAnswer otherwise = SaveChangesAnswer::Discard;
  bool open_answer = true;
  // suggested_names: the name proposed at each Save dialog, a full path where it starts in a folder
  std::vector<std::string> suggested_names, filters, questions, offered;
};

// The window's side of the commands without a window: the log, the browser panel, the combo
// lists and the run's states as recorded events, and a queue of posted tasks that the test serves
// as the window's thread would.
class FakeWindow : public ActivityLog, public BrowserPanel, public WindowView, public WindowThread {
public:
  void Append(const std::string &line) override { log.push_back(line); }
  void Navigate(const std::string &address) override { navigated.push_back(address); }
  void AddComboItem(const std::string &combo, const std::string &item) override {
    combo_items.push_back(combo + ":" + item);
  }
  void SetRunning(bool running) override { events.push_back(running ? "running" : "idle"); }
  void ShowReading(int sheet, int total) override {
    events.push_back("reading " + std::to_string(sheet) + "/" + std::to_string(total));
  }
  void ShowProgress(int chart, int total) override {
    events.push_back("progress " + std::to_string(chart) + "/" + std::to_string(total));
  }
  void ShowRunEnded() override { endings.push_back("caption restored"); }
  void DiscardPendingInput() override { endings.push_back("input dropped"); }
  void FocusControl(const std::string &control) override { focused.push_back(control); }
  void ShowResult(std::shared_ptr<ResultDocument> result) override {
    events.push_back("result");
    endings.push_back("result");
    results.push_back(std::move(result));
  }
  void CloseWindow() override { events.push_back("close"); }
  void Post(std::function<void()> task) override {
    std::lock_guard lock(posted_mutex_);
    posted_.push_back(std::move(task));
  }
  // Runs the posted tasks on this thread until `done`; false when it has not come after a
  // minute (a hung run, not a timing).
  bool Serve(const std::function<bool()> &done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      if (!RunOnePosted()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Runs every task posted so far; the number run.
  int RunPosted() {
    int count = 0;
    while (RunOnePosted())
      ++count;
    return count;
  }

  std::vector<std::string> log, navigated, combo_items, events;
  std::vector<std::string> focused; // the controls given the focus, in order
  // What the view was told as a run ended, in order, the result included.
  std::vector<std::string> endings;
  std::vector<std::shared_ptr<ResultDocument>> results;

private:
  bool RunOnePosted() {
    std::function<void()> task;
    {
      std::lock_guard lock(posted_mutex_);
      if (posted_.empty()) return false;
      task = std::move(posted_.front());
      posted_.pop_front();
    }
    task();
    return true;
  }
  std::mutex posted_mutex_;
  std::deque<std::function<void()>> posted_;
};

// A result of `sheets` whose worksheets hold `cells`; saving records the path, or fails while
// `fail_saves` lasts.
class FakeResult : public ResultDocument {
public:
  std::string Title() const override { return "扬压力.xlsx"; }
  std::vector<ResultSheetInfo> Sheets() const override { return sheets; }
  std::size_t ActiveSheet() const override { return 0; }
  std::vector<CellText> Cells(std::size_t) const override { return cells; }
  render::ChartDrawing Chart(std::size_t) const override { return {}; }
  std::string SaveExtension() const override { return ".xlsx"; }
  void SaveAs(const std::string &path) const override {
    if (fail_saves > 0) {
      --fail_saves;
      throw std::runtime_error("磁盘已满");
    }
    saved_paths.push_back(path);
  }
  std::vector<ResultSheetInfo> sheets = {{"EX1图", true}, {"EX1", false}};
  std::vector<CellText> cells; // in row, then column order
  mutable int fail_saves = 0;
  mutable std::vector<std::string> saved_paths;
};

} // namespace trevallo::ui::testing
