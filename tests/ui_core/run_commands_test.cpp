// A run from the window as the user meets it, on the embedded engine: the settings checked
// before anything starts (the field named, the focus on it), failures and their causes in the
// log, the caption back and the typed-ahead input dropped before any dialog, the count of charts
// before the closing line, the stop button, and every save in the log.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ui/embedded_spreadsheet_engine.h"
#include "window_test_support.h"

namespace trevallo::ui::testing {
namespace {

std::string Sample(const char *name) {
  return std::string(TREVALLO_SOURCE_DIR) + "/samples/" + name;
}

std::string Bytes(const std::string &path) {
  std::ifstream in(FromUtf8(path), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class RunCommandsTest : public WindowCommandsTest {
protected:
  // The embedded engine, started only once `gate` opens when one is given; counts the starts.
  EngineFactory Embedded(std::shared_future<void> gate = {}) {
    return [this, gate]() -> std::unique_ptr<SpreadsheetEngine> {
      if (gate.valid()) gate.wait();
      ++started_;
      return MakeEmbeddedSpreadsheetEngine();
    };
  }
  void Choose(MainWindowCommands &commands, const std::string &templ, const std::string &data) {
    dialog_.answers = {templ, data};
    commands.Click(kChooseTemplateButton);
    commands.Click(kOpenDataWorkbookButton);
    ASSERT_EQ(commands.sources().State(), SourceState::BothChosen);
  }
  bool RunToEnd(MainWindowCommands &commands) {
    commands.Click(kStartPlottingButton);
    return window_.Serve([&] { return !commands.running(); });
  }
  std::atomic<int> started_{0};
};

// A setting that cannot be right, the control that then holds the focus, and words the message
// must hold: the field's label and the text.
struct RefusedField {
  const char *label;
  trevallo::ChartRunSettings settings;
  const char *control;
  std::vector<std::string> words;
};

trevallo::ChartRunSettings With(void (*change)(trevallo::ChartRunSettings &)) {
  trevallo::ChartRunSettings s;
  change(s);
  return s;
}

void PrintTo(const RefusedField &c, std::ostream *out) { *out << c.label; }

class RefusedFieldTest : public RunCommandsTest,
                         public ::testing::WithParamInterface<RefusedField> {};

TEST_P(RefusedFieldTest, RefusedBeforeAnythingStartsWithTheFocusOnTheField) {
  const RefusedField &c = GetParam();
  fields_ = trevallo::FixedChartRunFields(c.settings);
  auto commands = Make(Embedded());
  Choose(*commands, Sample("template.xltx"), Sample("data.xlsx"));
  commands->Click(kStartPlottingButton);
  EXPECT_FALSE(commands->running());
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_FALSE(messages_.shown[0].error);
  for (const std::string &word : c.words) {
    EXPECT_NE(messages_.shown[0].text.find(word), std::string::npos)
        << messages_.shown[0].text << " lacks " << word;
  }
  EXPECT_EQ(window_.focused, std::vector<std::string>({c.control}));
  EXPECT_TRUE(window_.events.empty()) << "nothing ran";
  EXPECT_EQ(window_.RunPosted(), 0);
  EXPECT_EQ(started_.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, RefusedFieldTest,
    ::testing::Values(RefusedField{"EndBeforeStart",
                                   With([](auto &s) { s.end_date = "1999-12-31"; }),
                                   kEndDateField,
                                   {"开始时间", "结束日期", "“1999-12-31”"}},
                      RefusedField{"UnitSeason",
                                   With([](auto &s) { s.interval_unit = "季"; }),
                                   kIntervalUnitCombo,
                                   {"日期间隔的单位", "“季”", "年、月 或 日"}},
                      RefusedField{"IntervalZero",
                                   With([](auto &s) { s.interval = "0"; }),
                                   kIntervalField,
                                   {"日期间隔", "“0”", "大于 0"}},
                      RefusedField{"IntervalText",
                                   With([](auto &s) { s.interval = "一年"; }),
                                   kIntervalField,
                                   {"日期间隔", "“一年”"}},
                      RefusedField{"StartDateNoDate",
                                   With([](auto &s) { s.start_date = "2000-13-1"; }),
                                   kStartDateField,
                                   {"开始时间", "“2000-13-1”", "yyyy-m-d"}}),
    [](const ::testing::TestParamInfo<RefusedField> &info) {
      return std::string(info.param.label);
    });

// The run fails at a worksheet: the message and the log both say the step, the worksheet and
// the cause, and the caption is back and the queued input dropped before the message shows.
TEST_F(RunCommandsTest, AFailureIsLoggedWithStepWorksheetAndCause) {
  auto commands = Make(Embedded());
  // The data workbook as template: it has no chart sheet to copy.
  Choose(*commands, Sample("data.xlsx"), Sample("data.xlsx"));
  std::vector<std::string> endings_while_shown;
  messages_.while_shown = [&](const ShownMessage &) { endings_while_shown = window_.endings; };
  ASSERT_TRUE(RunToEnd(*commands));
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(endings_while_shown, std::vector<std::string>({"caption restored", "input dropped"}));
  const std::string &line = window_.log.back();
  EXPECT_EQ(line, RunFailedLogLine(messages_.shown[0].text));
  for (const char *word : {"复制图表模版", "EX1", "没有图表"}) {
    EXPECT_NE(line.find(word), std::string::npos) << line << " lacks " << word;
  }
  EXPECT_EQ(line.find("Charts.Item"), std::string::npos) << "no member name: " << line;
}

// A complete run: reading, then chart by chart; the caption back and the input dropped before
// the result shows; the count of charts before the closing line.
TEST_F(RunCommandsTest, ACompleteRunEndsWithTheCountThenTheClosingLine) {
  auto commands = Make(Embedded());
  Choose(*commands, Sample("template.xltx"), Sample("data.xlsx"));
  ASSERT_TRUE(RunToEnd(*commands));
  EXPECT_TRUE(messages_.shown.empty()) << messages_.shown[0].text;
  EXPECT_EQ(window_.events,
            std::vector<std::string>({"running", "reading 0/0", "reading 1/4", "reading 2/4",
                                      "reading 3/4", "reading 4/4", "progress 1/4", "progress 2/4",
                                      "progress 3/4", "progress 4/4", "result", "idle"}));
  EXPECT_EQ(window_.endings,
            std::vector<std::string>({"caption restored", "input dropped", "result"}));
  ASSERT_GE(window_.log.size(), 2u);
  EXPECT_EQ(window_.log[window_.log.size() - 2], ChartCountLogLine(4));
  EXPECT_EQ(window_.log.back(), trevallo::kClosingLine);
}

// Worksheets whose charts are empty are warned of in the log, and one whose readings go beyond
// the fixed range is charted to its last reading, which the log says too.
TEST_F(RunCommandsTest, TheLogWarnsOfEmptyChartsAndTellsOfALongerRange) {
  auto commands = Make(Embedded());
  Choose(*commands, Sample("template.xltx"),
         std::string(TREVALLO_FIXTURES) + "/xlsx/long_and_empty.xlsx");
  ASSERT_TRUE(RunToEnd(*commands));
  ASSERT_EQ(window_.results.size(), 1u);
  const auto has_line = [&](const std::vector<std::string> &words) {
    for (const std::string &line : window_.log) {
      bool all = true;
      for (const std::string &word : words)
        all = all && line.find(word) != std::string::npos;
      if (all) return true;
    }
    return false;
  };
  EXPECT_TRUE(has_line({"工作表“长”", "第 8101 行", "A2:A8101"}));
  EXPECT_TRUE(has_line({"工作表“空”", "没有读数"}));
  EXPECT_TRUE(has_line({"工作表“文本”", "没有数值读数"}));
  EXPECT_FALSE(has_line({"工作表“长”", "图表是空的"}));
  EXPECT_EQ(window_.log.back(), trevallo::kClosingLine);
#ifndef _WIN32 // the Windows build draws no charts of its own
  // The chart holds every reading: its series reaches the last row.
  const render::ChartDrawing chart = window_.results[0]->Chart(0);
  ASSERT_FALSE(chart.series.empty());
  EXPECT_EQ(chart.series[0].points.size(), 8100u);
#endif
}

// The stop button: refused while no run works; during a run it stops it with nothing shown or
// written and the data workbook as it was.
TEST_F(RunCommandsTest, TheStopButtonStopsTheRunWithNothingWritten) {
  std::promise<void> open;
  auto commands = Make(Embedded(open.get_future().share()));
  const std::string data = Utf8(folder_ / "数据.xlsx");
  std::filesystem::copy_file(FromUtf8(Sample("data.xlsx")), FromUtf8(data));
  const std::string before = Bytes(data);
  Choose(*commands, Sample("template.xltx"), data);
  commands->Click(kStopRunButton); // no run: nothing happens
  EXPECT_TRUE(window_.events.empty());

  commands->Click(kStartPlottingButton);
  ASSERT_TRUE(commands->running());
  commands->Click(kStopRunButton);
  open.set_value();
  ASSERT_TRUE(window_.Serve([&] { return !commands->running(); }));
  EXPECT_EQ(window_.log.back(), trevallo::kRunStoppedNotice);
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_TRUE(window_.results.empty()) << "nothing to save";
  EXPECT_EQ(Bytes(data), before);
  std::size_t files = 0;
  for (const auto &entry : std::filesystem::directory_iterator(folder_)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1u) << "nothing written beside the data workbook";
  EXPECT_EQ(window_.events.back(), "idle");

  // The next run is a whole one.
  ASSERT_TRUE(RunToEnd(*commands));
  EXPECT_EQ(window_.log.back(), trevallo::kClosingLine);
}

// The embedded engine whose reading waits after the first sheet until `go`, having said so
// through `at_first_sheet`.
class PausedReading : public SpreadsheetEngine {
public:
  PausedReading(std::promise<void> &at_first_sheet, std::shared_future<void> go)
      : inner_(MakeEmbeddedSpreadsheetEngine()), at_first_sheet_(at_first_sheet), go_(go) {}
  std::string Name() const override { return inner_->Name(); }
  trevallo::ApplicationFactory Factory() override { return inner_->Factory(); }
  std::shared_ptr<ResultDocument> Result(const trevallo::Workbook &data) override {
    return inner_->Result(data);
  }
  void OnReading(std::function<void(int, int)> progress) override {
    inner_->OnReading([this, progress](int sheet, int sheets) {
      if (sheet == 1 && !paused_) {
        paused_ = true;
        at_first_sheet_.set_value();
        go_.wait();
      }
      progress(sheet, sheets);
    });
  }

private:
  std::unique_ptr<SpreadsheetEngine> inner_;
  std::promise<void> &at_first_sheet_;
  std::shared_future<void> go_;
  bool paused_ = false;
};

// A stop asked while the data workbook is read ends the reading before its next sheet.
TEST_F(RunCommandsTest, AStopWhileReadingEndsTheReading) {
  std::promise<void> at_first_sheet, go;
  auto commands = Make([&]() -> std::unique_ptr<SpreadsheetEngine> {
    return std::make_unique<PausedReading>(at_first_sheet, go.get_future().share());
  });
  Choose(*commands, Sample("template.xltx"), Sample("data.xlsx"));
  commands->Click(kStartPlottingButton);
  // A minute: an engine that never tells of a sheet fails the test instead of hanging it.
  const auto told = at_first_sheet.get_future().wait_for(std::chrono::minutes(1));
  commands->Click(kStopRunButton);
  go.set_value();
  ASSERT_EQ(told, std::future_status::ready) << "the engine told of no sheet read";
  ASSERT_TRUE(window_.Serve([&] { return !commands->running(); }));
  EXPECT_EQ(window_.log.back(), trevallo::kRunStoppedNotice);
  EXPECT_EQ(window_.events, std::vector<std::string>({"running", "reading 0/0", "idle"}))
      << "no later sheet read, no chart";
  EXPECT_TRUE(messages_.shown.empty());
}

// Each save of a result, in its window or the Save step, is a log line with its path; once the
// main window's commands are gone, a save still works and logs nothing.
TEST_F(RunCommandsTest, EverySaveIsLogged) {
  auto commands = Make();
  FakeSavePrompts prompts;
  auto result = std::make_shared<FakeResult>();
  ResultCommands saving(result, prompts, messages_, shell_);
  saving.OnSaved(commands->SavedLogger());
  prompts.save_paths = {"/home/用户/结果.xlsx", "/home/用户/结果2"};
  ASSERT_TRUE(saving.SaveAs());
  EXPECT_EQ(window_.log, std::vector<std::string>({"已保存：/home/用户/结果.xlsx"}));
  commands.reset();
  ASSERT_TRUE(saving.SaveAs());
  EXPECT_EQ(result->saved_paths.size(), 2u);
  EXPECT_EQ(window_.log, std::vector<std::string>({"已保存：/home/用户/结果.xlsx"}));
}

} // namespace
} // namespace trevallo::ui::testing
