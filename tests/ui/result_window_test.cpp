// The result window as a user meets it: a worksheet's table with its cells where the sheet has
// them under the spreadsheet's column letters, and closing through the window's own close, where
// a Save that did not write the workbook (the Save dialog cancelled, the save failed) keeps the
// window and the result on the screen; only a written workbook or the answer Discard lets it go.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTableView>
#include <stdexcept>

#include "tests/support/window_doubles.h"
#include "ui/qt/result_window.h"

namespace trevallo::ui::testing {
namespace {

// The table reaches as far as the last row and column holding a cell, each cell in its place,
// the columns lettered as in the spreadsheet (Z, then AA).
TEST(ResultTable, ShowsEachCellWhereTheSheetHasIt) {
  auto result = std::make_shared<FakeResult>();
  result->sheets = {{"EX1", false}};
  result->cells = {{0, 0, "日期"}, {0, 25, "Z1"}, {0, 26, "AA1"}, {2, 27, "AB3"}};
  FakeSavePrompts prompts;
  FakeMessages messages;
  FakeShell shell;
  qt::ResultWindow window(result, prompts, messages, shell);
  auto *table = window.tabs()->currentWidget()->findChild<QTableView *>("cells");
  ASSERT_NE(table, nullptr);
  const QAbstractItemModel *model = table->model();
  ASSERT_EQ(model->rowCount(), 3);
  ASSERT_EQ(model->columnCount(), 28);
  const auto header = [&](int column) {
    return model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  };
  EXPECT_EQ(header(0), "A");
  EXPECT_EQ(header(25), "Z");
  EXPECT_EQ(header(26), "AA");
  EXPECT_EQ(header(27), "AB");
  EXPECT_EQ(model->headerData(2, Qt::Vertical, Qt::DisplayRole).toInt(), 3);
  EXPECT_EQ(model->index(0, 0).data().toString(), "日期");
  EXPECT_EQ(model->index(0, 26).data().toString(), "AA1");
  EXPECT_EQ(model->index(2, 27).data().toString(), "AB3");
  EXPECT_FALSE(model->index(1, 27).data().isValid()) << "no cell there";
  EXPECT_FALSE(model->index(2, 26).data().isValid()) << "no cell there";
}

using A = SaveChangesAnswer;

struct CloseCase {
  const char *name;
  A answer;
  const char *save_path; // the Save dialog's answer, "" a cancel
  int failing_saves;
  bool closes;
  std::size_t errors;
  friend void PrintTo(const CloseCase &c, std::ostream *out) { *out << c.name; }
};

class ResultCloseTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(ResultCloseTest, KeepsTheWindowUntilTheWorkbookIsWrittenOrLetGo) {
  const CloseCase &c = GetParam();
  auto result = std::make_shared<FakeResult>();
  result->sheets = {{"EX1", false}};
  result->fail_saves = c.failing_saves;
  FakeSavePrompts prompts;
  FakeMessages messages;
  FakeShell shell;
  prompts.answers = {c.answer};
  prompts.otherwise = A::Cancel; // a second question would keep the window: none may come
  if (*c.save_path) prompts.save_paths = {c.save_path};
  QPointer<qt::ResultWindow> window = new qt::ResultWindow(result, prompts, messages, shell);
  window->show();

  EXPECT_EQ(window->close(), c.closes);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window.isNull(), c.closes) << "a closed result window goes";
  if (window) {
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->commands().saved());
  }
  EXPECT_EQ(prompts.questions, std::vector<std::string>({"是否保存对“扬压力.xlsx”的更改？"}));
  EXPECT_EQ(result->saved_paths.size(), c.closes && c.answer == A::Save ? 1u : 0u);
  EXPECT_EQ(messages.lines(),
            std::vector<std::string>(c.errors, std::string("!") + kSaveFailedTitle + "|磁盘已满"));
  delete window.data();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultCloseTest,
    ::testing::Values(CloseCase{"Saved", A::Save, "/结果/扬压力-图表.xlsx", 0, true, 0},
                      CloseCase{"SaveCancelled", A::Save, "", 0, false, 0},
                      CloseCase{"SaveFailed", A::Save, "/结果/扬压力-图表.xlsx", 1, false, 1},
                      CloseCase{"Discarded", A::Discard, "", 0, true, 0},
                      CloseCase{"Cancelled", A::Cancel, "", 0, false, 0}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace trevallo::ui::testing
