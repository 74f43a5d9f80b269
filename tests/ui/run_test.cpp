// Start plotting from the window: the precondition, a failing run and the window after it, the
// window while a run works, and whole runs through the embedded engine ending in result windows
// and a saved workbook that openpyxl checks.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <future>

#include "ui/embedded_spreadsheet_engine.h"
#include "ui/qt/chart_view.h"
#include "window_fixture.h"

namespace trevallo::ui::testing {
namespace {

const QStringList kSampleSheets = {"EX1图",   "EX1",   "P2-1图",      "P2-1",
                                   "测点3图", "测点3", "UP'4 左岸图", "UP'4 左岸"};

// An engine whose application starts only once the test lets it, so the test sees the window
// while the run works.
class GatedEngine : public SpreadsheetEngine {
public:
  explicit GatedEngine(std::shared_future<void> gate)
      : inner_(MakeEmbeddedSpreadsheetEngine()), gate_(std::move(gate)) {}
  std::string Name() const override { return inner_->Name(); }
  trevallo::ApplicationFactory Factory() override {
    return [this] {
      gate_.wait();
      return inner_->Factory()();
    };
  }
  std::shared_ptr<ResultDocument> Result(const trevallo::Workbook &data_workbook) override {
    return inner_->Result(data_workbook);
  }
  std::vector<std::string> Notes() const override { return inner_->Notes(); }

private:
  std::unique_ptr<SpreadsheetEngine> inner_;
  std::shared_future<void> gate_;
};

class RunTest : public WindowTest {
protected:
  void ChooseSamples() {
    dialog_.answers = {SamplePath("template.xltx"), SamplePath("data.xlsx")};
    ClickButton(kChooseTemplateButton);
    ClickButton(kOpenDataWorkbookButton);
    ASSERT_EQ(window_->commands().sources().State(), SourceState::BothChosen);
  }
  QList<qt::ResultWindow *> Results() const { return window_->ResultWindows(); }
  void TearDown() override {
    for (auto *result : Results())
      delete result; // unsaved: closing would ask
    WindowTest::TearDown();
  }
};

TEST_F(RunTest, WithoutDataWorkbookOnlyTheNotice) {
  Build(PlainServices());
  for (int state = 0; state < 2; ++state) {
    if (state == 1) { // a template alone is not enough either
      dialog_.answers = {SamplePath("template.xltx")};
      ClickButton(kChooseTemplateButton);
    }
    const QStringList log = Log();
    messages_.shown.clear();
    ClickButton(kStartPlottingButton);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].title, "信息提示");
    EXPECT_EQ(messages_.shown[0].text, "请先打开数据文件！");
    EXPECT_FALSE(window_->commands().running());
    EXPECT_EQ(Log(), log);
    EXPECT_EQ(engines_.started->load(), 0) << "no spreadsheet application is started";
  }
}

TEST_F(RunTest, FailingRunShowsStepAndCauseAndTheWindowGoesOn) {
  Build(PlainServices());
  // The data workbook as template: it has no chart sheet to copy.
  dialog_.answers = {SamplePath("data.xlsx"), SamplePath("data.xlsx")};
  ClickButton(kChooseTemplateButton);
  ClickButton(kOpenDataWorkbookButton);
  ClickButton(kStartPlottingButton);
  ASSERT_TRUE(WaitForRun());
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_TRUE(messages_.shown[0].error);
  EXPECT_EQ(messages_.shown[0].title, "绘图失败");
  EXPECT_NE(messages_.shown[0].text.find("复制图表模版"), std::string::npos)
      << messages_.shown[0].text;
  EXPECT_NE(messages_.shown[0].text.find("EX1"), std::string::npos) << "names the worksheet";
  EXPECT_TRUE(Results().isEmpty());
  const QStringList log = Log();
  ASSERT_EQ(log.size(), 4);
  EXPECT_TRUE(log[2].startsWith("绘图程序：")) << Utf8(log[2]);
  EXPECT_TRUE(log[3].startsWith("绘图未完成：") && log[3].contains("复制图表模版"))
      << Utf8(log[3]) << ": the failure, no closing line";

  // The window is usable again and a later run starts afresh.
  EXPECT_TRUE(window_->client()->isEnabled());
  EXPECT_TRUE(window_->menuBar()->isEnabled());
  messages_.shown.clear();
  dialog_.answers = {SamplePath("template.xltx")};
  ClickButton(kChooseTemplateButton);
  ClickButton(kStartPlottingButton);
  ASSERT_TRUE(WaitForRun());
  EXPECT_TRUE(messages_.shown.empty()) << messages_.shown[0].text;
  ASSERT_EQ(Results().size(), 1);
  EXPECT_EQ(engines_.started->load(), 2);
  EXPECT_EQ(Log().last(), QString::fromUtf8(trevallo::kClosingLine));
}

std::string TemplateFixture(const char *path) {
  return std::string(TREVALLO_SOURCE_DIR) + "/tests/fixtures/" + path;
}

// What the application says of the template goes into the log before the run's outcome: where a
// template without chart sheets had its chart, what a chart of a legacy template loses.
TEST_F(RunTest, TheTemplatesNotesGoIntoTheLog) {
  Build(PlainServices());
  dialog_.answers = {TemplateFixture("cli/lo_template.xlsx"), SamplePath("data.xlsx")};
  ClickButton(kChooseTemplateButton);
  ClickButton(kOpenDataWorkbookButton);
  ClickButton(kStartPlottingButton);
  ASSERT_TRUE(WaitForRun());
  ASSERT_TRUE(messages_.shown.empty()) << messages_.shown[0].text;
  QStringList log = Log();
  ASSERT_EQ(log.size(), 6) << Utf8(log.join("\n"));
  EXPECT_TRUE(log[3].contains("lo_template.xlsx") && log[3].contains("“模版数据”") &&
              log[3].contains("嵌入图表"))
      << Utf8(log[3]);
  EXPECT_EQ(log[4], "共绘出 4 张图表");
  EXPECT_EQ(log[5], QString::fromUtf8(trevallo::kClosingLine));
  ASSERT_EQ(Results().size(), 1);

  // A pie chart cannot take the run's axes: the run fails, and the log says what the template is.
  dialog_.answers = {TemplateFixture("templates/plain_pie.xlt")};
  ClickButton(kChooseTemplateButton);
  ClickButton(kStartPlottingButton);
  ASSERT_TRUE(WaitForRun());
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_TRUE(messages_.shown[0].error);
  log = Log();
  ASSERT_GE(log.size(), 2);
  EXPECT_TRUE(log[log.size() - 2].contains("plain_pie.xlt") && log[log.size() - 2].contains("饼图"))
      << Utf8(log.join("\n"));
  EXPECT_TRUE(log.last().startsWith("绘图未完成：")) << Utf8(log.last());
}

TEST_F(RunTest, DataWorkbookWithChartSheetsIsANotice) {
  Build(PlainServices());
  dialog_.answers = {SamplePath("template.xltx"), SamplePath("template.xltx")};
  ClickButton(kChooseTemplateButton);
  ClickButton(kOpenDataWorkbookButton);
  ClickButton(kStartPlottingButton);
  ASSERT_TRUE(WaitForRun());
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_FALSE(messages_.shown[0].error);
  EXPECT_EQ(messages_.shown[0].text, trevallo::kDataHasChartsNotice);
  EXPECT_TRUE(Results().isEmpty());
  EXPECT_NE(Log().last(), QString::fromUtf8(trevallo::kClosingLine));
  EXPECT_TRUE(window_->client()->isEnabled());
}

// Refused before any application starts, naming the field, with the focus on it.
TEST_F(RunTest, BadStartNumberFailsWithoutClosingLine) {
  Build(PlainServices());
  ChooseSamples();
  static_cast<QLineEdit *>(Control(kStartNumberField))->setText("40000");
  ClickButton(kStartPlottingButton);
  EXPECT_FALSE(window_->commands().running());
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_NE(messages_.shown[0].text.find("开始序号的取值“40000”无效"), std::string::npos)
      << messages_.shown[0].text;
  EXPECT_EQ(engines_.started->load(), 0);
  EXPECT_EQ(QApplication::focusWidget(), Control(kStartNumberField));
  EXPECT_NE(Log().last(), QString::fromUtf8(trevallo::kClosingLine));
}

TEST_F(RunTest, WindowTakesNoInputWhileARunWorksAndShowsProgress) {
  std::promise<void> open_gate;
  std::shared_future<void> gate = open_gate.get_future().share();
  qt::WindowServices services = PlainServices();
  services.engine = [gate] { return std::make_unique<GatedEngine>(gate); };
  Build(services);
  ChooseSamples();
  ClickButton(kStartPlottingButton);
  ASSERT_TRUE(window_->commands().running());
  QCoreApplication::processEvents();
  // Every control is off but the stop button, which shows only now.
  for (const auto &control : MainForm().controls) {
    QWidget *widget = Control(control.name.c_str());
    if (!widget || !control.parent.empty()) continue;
    EXPECT_EQ(widget->isEnabled(), control.run_only || control.kind == ControlKind::Label)
        << control.name;
  }
  EXPECT_TRUE(Control(kStopRunButton)->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), Control(kStopRunButton));
  EXPECT_FALSE(window_->menuBar()->isEnabled());
  EXPECT_TRUE(window_->windowTitle().contains("正在绘图")) << Utf8(window_->windowTitle());
  // The window still paints.
  EXPECT_FALSE(window_->grab().isNull());
  // A second start is refused while the first works.
  window_->commands().OnStartPlotting();
  window_->commands().Click("draw");
  EXPECT_EQ(engines_.started->load(), 1);

  QStringList titles;
  QObject::connect(window_.get(), &QWidget::windowTitleChanged,
                   [&titles](const QString &title) { titles << title; });
  open_gate.set_value();
  ASSERT_TRUE(WaitForRun());
  EXPECT_TRUE(titles.contains("Trevallo1.0_Quenmar（正在绘图：图表 4 / 4）"))
      << Utf8(titles.join('\n'));
  EXPECT_EQ(window_->windowTitle(), "Trevallo1.0_Quenmar");
  EXPECT_TRUE(window_->client()->isEnabled());
  EXPECT_TRUE(Control(kTitlePatternField)->isEnabled());
  EXPECT_FALSE(Control(kStopRunButton)->isVisible());
  EXPECT_EQ(engines_.started->load(), 1);
  EXPECT_EQ(Results().size(), 1);
}

TEST_F(RunTest, ClosingTheWindowDuringARunStillShowsItsResult) {
  std::promise<void> open_gate;
  std::shared_future<void> gate = open_gate.get_future().share();
  qt::WindowServices services = PlainServices();
  services.engine = [gate] { return std::make_unique<GatedEngine>(gate); };
  Build(services);
  ChooseSamples();
  ClickButton(kStartPlottingButton);
  ASSERT_TRUE(window_->commands().running());
  window_->close(); // asks nothing, and the run goes on
  EXPECT_FALSE(window_->isVisible());
  EXPECT_TRUE(messages_.shown.empty());
  open_gate.set_value();
  ASSERT_TRUE(WaitForRun());
  ASSERT_EQ(Results().size(), 1);
  EXPECT_TRUE(Results()[0]->isVisible());
}

// The whole road from the window: both files chosen through the platform's Open dialog, the
// run, the result window, "另存为…", and openpyxl reading the saved workbook.
TEST_F(RunTest, WholeRunThroughTheDialogEndsInASavedWorkbook) {
  Build(PlainServices(), /*real_dialog=*/true);
  AnswerNextFileDialog(
      [](QFileDialog *d) { AcceptPath(d, QString::fromStdString(SamplePath("template.xltx"))); });
  ClickButton(kChooseTemplateButton);
  AnswerNextFileDialog(
      [](QFileDialog *d) { AcceptPath(d, QString::fromStdString(SamplePath("data.xlsx"))); });
  ClickButton(kOpenDataWorkbookButton);
  ASSERT_EQ(window_->commands().sources().paths.data_workbook_path, SamplePath("data.xlsx"))
      << (messages_.shown.empty() ? "" : messages_.shown[0].text);
  static_cast<QLineEdit *>(Control(kStartNumberField))->setText("5");
  auto *unit = static_cast<QComboBox *>(Control(kIntervalUnitCombo));
  unit->setCurrentIndex(1); // 月
  static_cast<QLineEdit *>(Control(kIntervalField))->setText("6");

  ClickButton(kStartPlottingButton);
  ASSERT_TRUE(WaitForRun());
  ASSERT_TRUE(messages_.shown.empty()) << messages_.shown[0].text;
  const QStringList log = Log();
  ASSERT_EQ(log.size(), 5);
  EXPECT_EQ(log[2], "绘图程序：内置表格引擎（本机没有 Excel）");
  EXPECT_EQ(log[3], "共绘出 4 张图表");
  EXPECT_EQ(log[4], QString::fromUtf8(trevallo::kClosingLine));

  ASSERT_EQ(Results().size(), 1);
  qt::ResultWindow *result = Results()[0];
  EXPECT_TRUE(result->isVisible());
  EXPECT_EQ(result->windowTitle(), "data.xlsx");
  QStringList tabs;
  for (int i = 0; i < result->tabs()->count(); ++i)
    tabs << result->tabs()->tabText(i);
  EXPECT_EQ(tabs, kSampleSheets);
  EXPECT_EQ(result->tabs()->currentIndex(), 6) << "the last chart is active";
  EXPECT_NE(result->tabs()->currentWidget()->findChild<qt::ChartView *>("chart"), nullptr);
  // The chart the tab draws holds the run's settings: the title, the point's readings, the date
  // axis from the first date by 6 months.
  const render::ChartDrawing chart = result->commands().document().Chart(6);
  EXPECT_EQ(chart.title.text, "图6-8   混凝土坝护坦UP'4 左岸测点扬压力人工测值变化过程线");
  ASSERT_FALSE(chart.series.empty());
  std::uint32_t last_row = 0;
  for (const CellText &cell : result->commands().document().Cells(7))
    last_row = std::max(last_row, cell.row);
  EXPECT_EQ(chart.series[0].points.size(), last_row) << "a point for every row under the heading";
  EXPECT_EQ(chart.x_axis.kind, render::AxisKind::Date);
  EXPECT_EQ(chart.x_axis.minimum, 36526.0) << "2000-01-01";
  EXPECT_EQ(chart.x_axis.major_unit, 6.0);
  EXPECT_EQ(chart.x_axis.major_time_unit, render::TimeUnit::Months);
  result->tabs()->setCurrentIndex(1);
  auto *table = result->tabs()->currentWidget()->findChild<QTableView *>("cells");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_GT(table->model()->rowCount(), 2);
  EXPECT_EQ(table->model()->index(1, 0).data().toString(), "2000-01-15") << "EX1!A2, a date";

  const QString saved = folder_.filePath("结果");
  prompts_.save_paths = {Utf8(saved)}; // typed without extension
  QTest::mouseClick(result->save_button(), Qt::LeftButton);
  EXPECT_EQ(prompts_.suggested_names, std::vector<std::string>({SamplePath("data-图表.xlsx")}))
      << "the Save dialog starts beside the data workbook";
  ASSERT_TRUE(QFile::exists(saved + ".xlsx"));
  EXPECT_TRUE(result->commands().saved());

  QProcess check;
  check.setProcessChannelMode(QProcess::MergedChannels);
  check.start("/usr/bin/python3",
              {QString(TREVALLO_SOURCE_DIR) + "/tests/peer/check_window_result.py", saved + ".xlsx",
               QString::fromStdString(SamplePath("data.xlsx")),
               QString::fromStdString(SamplePath("template.xltx")), "start_number=5", "unit=月",
               "interval=6"});
  ASSERT_TRUE(check.waitForFinished(120000));
  EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();

  // Saved: closing asks nothing.
  result->close();
  EXPECT_TRUE(prompts_.questions.empty());
}

TEST_F(RunTest, ResultWindowsOutliveTheMainWindowAndAskBeforeLosingWork) {
  Build(PlainServices());
  ChooseSamples();
  ClickButton(kStartPlottingButton);
  ASSERT_TRUE(WaitForRun());
  ClickButton(kStartPlottingButton); // a second run, a second result window
  ASSERT_TRUE(WaitForRun());
  ASSERT_EQ(Results().size(), 2);

  TriggerMenu("tc");
  EXPECT_FALSE(window_->isVisible());
  for (auto *result : Results())
    EXPECT_TRUE(result->isVisible());

  qt::ResultWindow *first = Results()[0];
  prompts_.otherwise = SaveChangesAnswer::Cancel;
  first->close();
  EXPECT_TRUE(first->isVisible()) << "cancel keeps the unsaved result";
  ASSERT_EQ(prompts_.questions.size(), 1u);
  EXPECT_EQ(prompts_.questions[0], "是否保存对“data.xlsx”的更改？");

  prompts_.otherwise = SaveChangesAnswer::Save;
  prompts_.save_paths = {Utf8(folder_.filePath("first.xlsx"))};
  EXPECT_TRUE(first->close());
  EXPECT_TRUE(QFile::exists(folder_.filePath("first.xlsx")));

  prompts_.otherwise = SaveChangesAnswer::Discard;
  qt::ResultWindow *second = Results().value(Results().size() - 1);
  EXPECT_TRUE(second->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Results().isEmpty());
}

TEST_F(RunTest, OpenInDefaultProgramSavesACopyAndKeepsTheWorkUnsaved) {
  Build(PlainServices());
  ChooseSamples();
  ClickButton(kStartPlottingButton);
  ASSERT_TRUE(WaitForRun());
  ASSERT_EQ(Results().size(), 1);
  QTest::mouseClick(Results()[0]->open_button(), Qt::LeftButton);
  ASSERT_EQ(shell_.files.size(), 1u);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(shell_.files[0])));
  EXPECT_TRUE(QString::fromStdString(shell_.files[0]).endsWith("/data-图表.xlsx"));
  EXPECT_FALSE(Results()[0]->commands().saved());
  QDir(QFileInfo(QString::fromStdString(shell_.files[0])).absolutePath()).removeRecursively();
}

} // namespace
} // namespace trevallo::ui::testing
