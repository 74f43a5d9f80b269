// The result's commands that both views use: the Save step after a run (the Save dialog until the
// workbook is written or the user lets it go), the offer to open what was saved, the question on
// closing a result window, and the folder the Save step starts in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
  EXPECT_EQ(prompts_.questions,
            std::vector<std::string>(c.questions, SaveChangesQuestion("扬压力.xlsx")));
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

TEST(SaveFolder, IsTheDataWorkbooksFolder) {
  SourceSelection sources;
  EXPECT_EQ(sources.DataWorkbookFolder(), "");
  sources.paths.template_path = "/资料/模版.xltx";
  sources.paths.data_workbook_path = "/监测 资料/扬压力.xlsx";
  EXPECT_EQ(sources.DataWorkbookFolder(), "/监测 资料");
}

} // namespace
} // namespace trevallo::ui::testing
