// The result's commands that both views use: the Save step after a run (the Save dialog until the
// workbook is written or the user lets it go), the offer to open what was saved, the question on
// closing a result window, and the folder the Save step starts in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "tests/support/case_names.h"
#include "ui/source_selection.h"
#include "window_test_support.h"

namespace trevallo::ui::testing {
namespace {

using A = SaveChangesAnswer;

struct SaveStepCase {
  const char *name;
  std::vector<std::string> save_paths; // the Save dialog's answers, "" a cancel
  std::vector<A> answers;              // the question's answers
  int failing_saves;
  bool saved;          // the Save step wrote the workbook
  std::size_t dialogs; // Save dialogs shown
  std::size_t questions;
  std::size_t errors; // messages shown
  friend void PrintTo(const SaveStepCase &c, std::ostream *out) { *out << c.name; }
};

class ResultTest : public ::testing::Test {
protected:
  std::shared_ptr<FakeResult> result_ = std::make_shared<FakeResult>();
  FakeSavePrompts prompts_;
  FakeMessages messages_;
  FakeShell shell_;
};

class SaveStepTest : public ResultTest, public ::testing::WithParamInterface<SaveStepCase> {};

TEST_P(SaveStepTest, SavesUntilWrittenOrLetGo) {
  const SaveStepCase &c = GetParam();
  prompts_.save_paths.assign(c.save_paths.begin(), c.save_paths.end());
  prompts_.answers.assign(c.answers.begin(), c.answers.end());
  result_->fail_saves = c.failing_saves;
  ResultCommands commands(result_, prompts_, messages_, shell_);
  EXPECT_EQ(commands.SaveUnlessLetGo(), c.saved);
  EXPECT_EQ(commands.saved(), c.saved);
  EXPECT_EQ(prompts_.suggested_names, std::vector<std::string>(c.dialogs, "扬压力-图表.xlsx"));
  // The question names what would be lost: the run's result, not the data workbook.
  EXPECT_EQ(prompts_.questions, std::vector<std::string>(c.questions, "是否保留绘图结果？"));
  EXPECT_EQ(messages_.shown.size(), c.errors);
  EXPECT_EQ(result_->saved_paths.size(), c.saved ? 1u : 0u);
  if (c.saved) {
    EXPECT_EQ(commands.saved_path(), "/结果/扬压力-图表.xlsx");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveStepTest,
    ::testing::Values(
        SaveStepCase{"SavedAtOnce", {"/结果/扬压力-图表.xlsx"}, {}, 0, true, 1, 0, 0},
        SaveStepCase{"NameWithoutExtension", {"/结果/扬压力-图表"}, {}, 0, true, 1, 0, 0},
        SaveStepCase{"CancelThenSave", {"", "/结果/扬压力-图表.xlsx"}, {A::Save}, 0, true, 2, 1, 0},
        SaveStepCase{"CancelIsNoLettingGo",
                     {"", "", "/结果/扬压力-图表.xlsx"},
                     {A::Cancel, A::Cancel},
                     0,
                     true,
                     3,
                     2,
                     0},
        SaveStepCase{"CancelThenDiscard", {""}, {A::Discard}, 0, false, 1, 1, 0},
        SaveStepCase{"FailedSaveSaysWhyAndAsks",
                     {"/结果/a.xlsx", "/结果/扬压力-图表.xlsx"},
                     {A::Save},
                     1,
                     true,
                     2,
                     1,
                     1},
        SaveStepCase{"FailedSaveThenDiscard", {"/结果/a.xlsx"}, {A::Discard}, 1, false, 1, 1, 1}),
    [](const auto &info) { return std::string(info.param.name); });

using OfferToOpenTest = ResultTest;

TEST_F(OfferToOpenTest, AcceptedOpensTheSavedFile) {
  prompts_.save_paths = {"/结果/扬压力-图表.xlsx"};
  ResultCommands commands(result_, prompts_, messages_, shell_);
  ASSERT_TRUE(commands.SaveUnlessLetGo());
  commands.OfferToOpen(prompts_);
  EXPECT_EQ(prompts_.offered, std::vector<std::string>({"/结果/扬压力-图表.xlsx"}));
  EXPECT_EQ(shell_.files, std::vector<std::string>({"/结果/扬压力-图表.xlsx"}));
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(OfferToOpenTest, DeclinedOpensNothing) {
  prompts_.save_paths = {"/结果/扬压力-图表.xlsx"};
  prompts_.open_answer = false;
  ResultCommands commands(result_, prompts_, messages_, shell_);
  ASSERT_TRUE(commands.SaveUnlessLetGo());
  commands.OfferToOpen(prompts_);
  EXPECT_EQ(prompts_.offered.size(), 1u);
  EXPECT_TRUE(shell_.files.empty());
}

TEST_F(OfferToOpenTest, AProgramThatDoesNotStartIsSaid) {
  prompts_.save_paths = {"/结果/扬压力-图表.xlsx"};
  shell_.opens_files = false;
  ResultCommands commands(result_, prompts_, messages_, shell_);
  ASSERT_TRUE(commands.SaveUnlessLetGo());
  commands.OfferToOpen(prompts_);
  EXPECT_EQ(messages_.lines(),
            std::vector<std::string>({"!无法打开|无法用默认程序打开 /结果/扬压力-图表.xlsx"}));
}

TEST_F(OfferToOpenTest, NothingIsOfferedWhenTheResultWasLetGo) {
  prompts_.answers = {A::Discard};
  ResultCommands commands(result_, prompts_, messages_, shell_);
  ASSERT_FALSE(commands.SaveUnlessLetGo());
  commands.OfferToOpen(prompts_);
  EXPECT_TRUE(prompts_.offered.empty());
  EXPECT_TRUE(shell_.files.empty());
}

struct CloseCase {
  const char *name;
  std::vector<A> answers;              // the question's answers, one per close
  std::vector<std::string> save_paths; // the Save dialog's answers, "" a cancel
  int failing_saves;
  std::vector<bool> may_close; // what each close in turn allows
  bool saved;                  // the workbook was written
  std::size_t errors;          // messages shown
  friend void PrintTo(const CloseCase &c, std::ostream *out) { *out << c.name; }
};

class MayCloseTest : public ResultTest, public ::testing::WithParamInterface<CloseCase> {};

// Closing asks while the workbook is unsaved; only a written workbook or the answer Discard lets
// the window go. A Save that did not write (cancelled, failed) keeps the window and the result,
// and the next close asks again.
TEST_P(MayCloseTest, AnUnsavedResultIsKeptUntilWrittenOrLetGo) {
  const CloseCase &c = GetParam();
  prompts_.answers.assign(c.answers.begin(), c.answers.end());
  prompts_.save_paths.assign(c.save_paths.begin(), c.save_paths.end());
  result_->fail_saves = c.failing_saves;
  ResultCommands commands(result_, prompts_, messages_, shell_);
  std::vector<bool> allowed;
  for (std::size_t i = 0; i < c.may_close.size(); ++i)
    allowed.push_back(commands.MayClose());
  EXPECT_EQ(allowed, c.may_close);
  EXPECT_EQ(prompts_.questions,
            std::vector<std::string>(c.may_close.size(), SaveChangesQuestion("扬压力.xlsx")));
  EXPECT_EQ(commands.saved(), c.saved);
  EXPECT_EQ(result_->saved_paths.size(), c.saved ? 1u : 0u);
  EXPECT_EQ(messages_.shown.size(), c.errors);
  for (const ShownMessage &shown : messages_.shown)
    EXPECT_EQ(shown, (ShownMessage{true, kSaveFailedTitle, "磁盘已满"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MayCloseTest,
    ::testing::Values(
        CloseCase{"Save", {A::Save}, {"/结果/扬压力-图表.xlsx"}, 0, {true}, true, 0},
        CloseCase{"SaveCancelled", {A::Save}, {""}, 0, {false}, false, 0},
        CloseCase{"SaveFailed", {A::Save}, {"/结果/扬压力-图表.xlsx"}, 1, {false}, false, 1},
        CloseCase{
            "SaveCancelledThenDiscard", {A::Save, A::Discard}, {""}, 0, {false, true}, false, 0},
        CloseCase{"SaveFailedThenSaved",
                  {A::Save, A::Save},
                  {"/结果/扬压力-图表.xlsx", "/结果/扬压力-图表.xlsx"},
                  1,
                  {false, true},
                  true,
                  1},
        CloseCase{"Discard", {A::Discard}, {}, 0, {true}, false, 0},
        CloseCase{"Cancel", {A::Cancel}, {}, 0, {false}, false, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MayClose, ASavedResultClosesWithoutAQuestion) {
  FakeSavePrompts prompts;
  FakeMessages messages;
  FakeShell shell;
  prompts.save_paths = {"/结果/扬压力-图表.xlsx"};
  ResultCommands commands(std::make_shared<FakeResult>(), prompts, messages, shell);
  ASSERT_TRUE(commands.SaveAs());
  EXPECT_TRUE(commands.MayClose());
  EXPECT_TRUE(prompts.questions.empty());
}

// The Save dialog starts beside the data workbook, then where the last save went.
TEST_F(ResultTest, TheSaveDialogStartsBesideTheDataWorkbook) {
  const trevallo::SourcePaths sources{"/资料/模版.xltx", "/监测 资料/扬压力.xlsx"};
  prompts_.save_paths = {"/结果/第一次.xlsx", ""};
  ResultCommands commands(result_, prompts_, messages_, shell_, sources);
  ASSERT_TRUE(commands.SaveAs());
  EXPECT_FALSE(commands.SaveAs());
  EXPECT_EQ(prompts_.suggested_names,
            std::vector<std::string>({Utf8(FromUtf8("/监测 资料") / FromUtf8("扬压力-图表.xlsx")),
                                      Utf8(FromUtf8("/结果") / FromUtf8("扬压力-图表.xlsx"))}));
}

TEST_F(ResultTest, WithoutADataWorkbookTheNameAloneIsProposed) {
  ResultCommands commands(result_, prompts_, messages_, shell_);
  EXPECT_FALSE(commands.SaveAs());
  EXPECT_EQ(prompts_.suggested_names, std::vector<std::string>({"扬压力-图表.xlsx"}));
}

struct ExtensionCase {
  const char *typed;
  const char *extension;
  const char *saved;
  friend void PrintTo(const ExtensionCase &c, std::ostream *out) {
    *out << c.typed << " " << c.extension;
  }
};

class SaveExtensionTest : public ResultTest, public ::testing::WithParamInterface<ExtensionCase> {};

// The extension of the workbook's format is added only when the name does not end in it.
TEST_P(SaveExtensionTest, IsAddedOnlyWhenMissing) {
  const ExtensionCase &c = GetParam();
  EXPECT_EQ(WithSaveExtension(c.typed, c.extension), c.saved);
  if (std::string(c.extension) != ".xlsx") return;
  prompts_.save_paths = {c.typed};
  ResultCommands commands(result_, prompts_, messages_, shell_);
  ASSERT_TRUE(commands.SaveAs());
  EXPECT_EQ(result_->saved_paths, std::vector<std::string>({c.saved}));
}

INSTANTIATE_TEST_SUITE_P(
    Names, SaveExtensionTest,
    ::testing::Values(ExtensionCase{"/结果/图表", ".xlsx", "/结果/图表.xlsx"},
                      ExtensionCase{"/结果/图表.xlsx", ".xlsx", "/结果/图表.xlsx"},
                      ExtensionCase{"/结果/图表.XLSX", ".xlsx", "/结果/图表.XLSX"},
                      ExtensionCase{"/结果/2008.12", ".xlsx", "/结果/2008.12.xlsx"},
                      ExtensionCase{"/结果/旧格式.xls", ".xlsx", "/结果/旧格式.xls.xlsx"},
                      ExtensionCase{"/结果/宏", ".xlsm", "/结果/宏.xlsm"},
                      ExtensionCase{"/结果/宏.xlsm", ".xlsm", "/结果/宏.xlsm"}),
    [](const auto &info) {
      return trevallo::testing::CaseName(std::string(info.param.typed) + info.param.extension);
    });

// The run's inputs as files, for the refusals that compare files, not names.
class SaveOverInputTest : public ResultTest {
protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("trevallo-save-over-input-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    // A template may be any workbook with a chart sheet; one named .xltx could never be hit, as
    // the save adds .xlsx to it.
    sources_ = {Path("模版.xlsx"), Path("扬压力.xlsx")};
    for (const std::string &input : {sources_.template_path, sources_.data_workbook_path}) {
      std::ofstream(FromUtf8(input)) << "原有内容";
    }
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const std::string &name) const { return Utf8(folder_ / FromUtf8(name)); }
  std::filesystem::path folder_;
  trevallo::SourcePaths sources_;
};

TEST_F(SaveOverInputTest, TheDataWorkbookIsRefusedAndAnotherNameAskedFor) {
  // Typed as it is, and typed without its extension, which the save would add.
  for (const std::string &typed : {sources_.data_workbook_path, Path("扬压力")}) {
    SCOPED_TRACE(typed);
    FakeSavePrompts prompts;
    FakeMessages messages;
    auto result = std::make_shared<FakeResult>();
    prompts.save_paths = {typed, Path("扬压力-图表.xlsx")};
    ResultCommands commands(result, prompts, messages, shell_, sources_);
    ASSERT_TRUE(commands.SaveAs());
    EXPECT_EQ(result->saved_paths, std::vector<std::string>({Path("扬压力-图表.xlsx")}));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, kSaveRefusedTitle);
    EXPECT_NE(messages.shown[0].text.find("是数据文件本身"), std::string::npos);
    EXPECT_NE(messages.shown[0].text.find("另起一个文件名"), std::string::npos);
    EXPECT_EQ(prompts.suggested_names.size(), 2u) << "the Save dialog again, at once";
    EXPECT_TRUE(prompts.questions.empty());
  }
}

TEST_F(SaveOverInputTest, TheTemplateIsRefusedToo) {
  prompts_.save_paths = {sources_.template_path};
  ResultCommands commands(result_, prompts_, messages_, shell_, sources_);
  EXPECT_FALSE(commands.SaveAs());
  EXPECT_TRUE(result_->saved_paths.empty());
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_NE(messages_.shown[0].text.find("是图表模版本身"), std::string::npos);
}

// The Save step, refused: it goes on until the result is saved elsewhere or let go.
TEST_F(SaveOverInputTest, TheSaveStepNeverWritesOverTheDataWorkbook) {
  prompts_.save_paths = {sources_.data_workbook_path};
  prompts_.answers = {A::Discard};
  ResultCommands commands(result_, prompts_, messages_, shell_, sources_);
  EXPECT_FALSE(commands.SaveUnlessLetGo());
  EXPECT_TRUE(result_->saved_paths.empty());
  EXPECT_EQ(prompts_.questions, std::vector<std::string>({kKeepResultQuestion}));
}

using TemporaryCopyTest = ResultTest;

TEST_F(TemporaryCopyTest, TheCopyOpenedIsRemovedWithTheTemporaryCopies) {
  ResultCommands commands(result_, prompts_, messages_, shell_);
  commands.OpenInDefaultProgram();
  ASSERT_EQ(shell_.files.size(), 1u);
  EXPECT_EQ(shell_.files[0], commands.temporary_copy());
  const std::filesystem::path folder = FromUtf8(commands.temporary_copy()).parent_path();
  // FakeResult writes nothing: the copy's folder is what the command made.
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_FALSE(commands.saved()) << "a copy is no save";
  RemoveTemporaryCopies();
  EXPECT_FALSE(std::filesystem::exists(folder));
}

#ifndef _WIN32
// A program that ends as programs do (its windows closed, main returning) leaves no copy behind.
// The program is a child that opens a copy, says where, and ends.
TEST(TemporaryCopyAtExit, IsGoneWhenTheProgramEnds) {
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    FakeSavePrompts prompts;
    FakeMessages messages;
    FakeShell shell;
    ResultCommands commands(std::make_shared<FakeResult>(), prompts, messages, shell);
    commands.OpenInDefaultProgram();
    const std::string folder = Utf8(FromUtf8(commands.temporary_copy()).parent_path()) + "\n";
    const bool made =
        std::filesystem::is_directory(FromUtf8(commands.temporary_copy()).parent_path());
    if (::write(pipe_ends[1], folder.data(), folder.size()) < 0) ::_exit(3);
    ::close(pipe_ends[1]);
    std::exit(made ? 0 : 2); // the end of a program: its statics go
  }
  ::close(pipe_ends[1]);
  std::string folder;
  char c = 0;
  while (::read(pipe_ends[0], &c, 1) == 1 && c != '\n')
    folder += c;
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the copy's folder was made while the program ran";
  ASSERT_FALSE(folder.empty());
  EXPECT_FALSE(std::filesystem::exists(FromUtf8(folder))) << folder;
}
#endif

struct SizeCase {
  const char *name;
  WindowSize available;
  WindowSize size;
  friend void PrintTo(const SizeCase &c, std::ostream *out) { *out << c.name; }
};

class ResultWindowSizeTest : public ::testing::TestWithParam<SizeCase> {};

// The whole window, frame and title bar included, inside the screen's available area.
TEST_P(ResultWindowSizeTest, FitsTheAvailableArea) {
  const SizeCase &c = GetParam();
  const WindowSize size = ResultWindowSize(c.available);
  EXPECT_EQ(size, c.size);
  EXPECT_LE(size.width + kWindowFrameAllowance.width, std::max(c.available.width, 17));
  EXPECT_LE(size.height + kWindowFrameAllowance.height, std::max(c.available.height, 49));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ResultWindowSizeTest,
    ::testing::Values(
        SizeCase{"FullHd", {1920, 1040}, {900, 600}},
        // 1280 × 900 at 144 DPI: 853 × 600 device-independent pixels, less a 40-pixel taskbar.
        SizeCase{"Laptop144Dpi", {853, 560}, {837, 512}},
        SizeCase{"Laptop96Dpi", {1280, 860}, {900, 600}}, SizeCase{"Small", {800, 600}, {784, 552}},
        SizeCase{"Tiny", {10, 10}, {1, 1}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SaveFolder, IsTheDataWorkbooksFolder) {
  SourceSelection sources;
  EXPECT_EQ(sources.DataWorkbookFolder(), "");
  sources.paths.template_path = "/资料/模版.xltx";
  sources.paths.data_workbook_path = "/监测 资料/扬压力.xlsx";
  EXPECT_EQ(sources.DataWorkbookFolder(), "/监测 资料");
}

} // namespace
} // namespace trevallo::ui::testing
