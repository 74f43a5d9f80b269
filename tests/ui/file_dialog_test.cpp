// The file-open dialog on the platform's own: the filter as the list shows it, the last folder
// kept, and a cancel that leaves no name behind.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QTest>

#include "ui/dialog_filter.h"
#include "ui/qt/qt_dialogs.h"
#include "ui/source_selection.h"
#include "window_fixture.h"

namespace trevallo::ui::testing {
namespace {

TEST(DialogFilterTest, DescriptionsAndPatterns) {
  const auto entries = ParseDialogFilter("EXCEL文件|*.xls;*.xlsx|所有文件 (*.*)|*.*");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].description, "EXCEL文件");
  EXPECT_EQ(entries[0].patterns, std::vector<std::string>({"*.xls", "*.xlsx"}));
  EXPECT_EQ(entries[1].description, "所有文件 (*.*)");
  EXPECT_EQ(entries[1].patterns, std::vector<std::string>({"*.*"}));
  EXPECT_THROW(ParseDialogFilter("EXCEL文件|*.xls|所有文件"), std::invalid_argument);
  EXPECT_THROW(ParseDialogFilter("EXCEL文件|"), std::invalid_argument);
}

TEST(DialogFilterTest, QtNameFilters) {
  EXPECT_EQ(qt::ToQtNameFilters("EXCEL模版文件|*.xlt|所有文件 (*.*)|*.*"),
            QStringList({"EXCEL模版文件 (*.xlt)", "所有文件 (*.*) (*)"}));
  EXPECT_EQ(qt::ToQtNameFilters("表格|*.xls;*.xlsx"), QStringList({"表格 (*.xls *.xlsx)"}));
}

class RealDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    QDir(folder_.path()).mkdir("one");
    QDir(folder_.path()).mkdir("two");
    for (const char *name : {"one/a.xlt", "two/b.xls", "two/no-dot"}) {
      QFile file(folder_.filePath(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(kWorkbookHead.data(), static_cast<qint64>(kWorkbookHead.size()));
    }
  }
  QTemporaryDir folder_;
  QWidget owner_;
};

TEST_F(RealDialogTest, FilterListShowsTheDescriptions) {
  qt::QtFileOpenDialog open_dialog(&owner_);
  open_dialog.SetFilter("EXCEL模版文件|*.xlt|所有文件 (*.*)|*.*");
  QStringList shown;
  AnswerNextFileDialog([&](QFileDialog *dialog) {
    auto *types = dialog->findChild<QComboBox *>("fileTypeCombo");
    if (types) {
      for (int i = 0; i < types->count(); ++i)
        shown << types->itemText(i);
    }
    dialog->reject();
  });
  open_dialog.ShowOpen();
  EXPECT_EQ(shown, QStringList({"EXCEL模版文件", "所有文件 (*.*)"}));
  EXPECT_EQ(open_dialog.FileName(), "");
}

// The program's own filters list every kind of workbook it reads under their first entry, in the
// platform's dialog: a folder of one file of each kind shows them all and nothing else.
TEST_F(RealDialogTest, TheFirstEntryListsEveryKindTheProgramReads) {
  const QStringList kinds = {"a.xltx", "b.xltm", "c.xlt", "d.xlsx", "e.xlsm", "f.xls", "G.XLSX"};
  QDir(folder_.path()).mkdir("kinds");
  for (const QString &name : kinds + QStringList{"notes.txt", "data.csv"}) {
    QFile file(folder_.filePath("kinds/" + name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  for (const char *filter : {kTemplateFilter, kDataFilter}) {
    SCOPED_TRACE(filter);
    qt::QtFileOpenDialog open_dialog(&owner_);
    open_dialog.SetFilter(filter);
    AnswerNextFileDialog([&](QFileDialog *dialog) {
      dialog->setDirectory(folder_.filePath("kinds"));
      auto *list = dialog->findChild<QListView *>("listView");
      ASSERT_NE(list, nullptr);
      QStringList listed;
      // The folder's names are read on a thread of the dialog's own.
      for (int wait = 0; wait < 250 && listed.size() < kinds.size(); ++wait) {
        QTest::qWait(20);
        listed.clear();
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row) {
          listed << list->model()->index(row, 0, root).data().toString();
        }
      }
      listed.sort(Qt::CaseInsensitive);
      QStringList expected = kinds;
      expected.sort(Qt::CaseInsensitive);
      EXPECT_EQ(listed, expected);
      dialog->reject();
    });
    open_dialog.ShowOpen();
  }
}

TEST_F(RealDialogTest, KeepsTheLastFolderAndACancelLeavesNoName) {
  qt::QtFileOpenDialog open_dialog(&owner_);
  open_dialog.SetFilter("EXCEL文件|*.xls|所有文件 (*.*)|*.*");
  const QString chosen = folder_.filePath("two/no-dot");
  AnswerNextFileDialog([&](QFileDialog *dialog) { AcceptPath(dialog, chosen); });
  open_dialog.ShowOpen();
  EXPECT_EQ(open_dialog.FileName(), Utf8(chosen)) << "a name without a dot is taken";

  QString folder_shown;
  AnswerNextFileDialog([&](QFileDialog *dialog) {
    folder_shown = dialog->directory().absolutePath();
    dialog->reject();
  });
  open_dialog.ShowOpen();
  EXPECT_EQ(folder_shown, QDir(folder_.filePath("two")).absolutePath());
  EXPECT_EQ(open_dialog.FileName(), "") << "a cancel leaves no earlier name to be taken";
}

// Cancelling "open data workbook" right after choosing a template must not take the template.
TEST_F(RealDialogTest, CancelAfterATemplateIsNoDataWorkbook) {
  qt::WindowServices services;
  services.web_page = false;
  FakeMessages messages;
  services.messages = &messages;
  qt::MainWindow window(services);
  window.Start();
  AnswerNextFileDialog([&](QFileDialog *d) { AcceptPath(d, folder_.filePath("one/a.xlt")); });
  window.commands().Click(kChooseTemplateButton);
  AnswerNextFileDialog([](QFileDialog *d) { d->reject(); });
  window.commands().Click(kOpenDataWorkbookButton);
  EXPECT_EQ(window.commands().sources().paths.template_path, Utf8(folder_.filePath("one/a.xlt")));
  EXPECT_EQ(window.commands().sources().paths.data_workbook_path, "");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "未选择文件！");
}

} // namespace
} // namespace trevallo::ui::testing
