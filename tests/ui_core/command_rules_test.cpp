// The rules of the window's commands, by what the user meets: the template before the data
// workbook, a run only with both, no input while a run works (a second run refused with every
// other command), and the window's running state around a run. Each button and its menu item are
// tried alike: both ids come from the form table.
#include <gtest/gtest.h>

#include "window_test_support.h"

namespace trevallo::ui::testing {
namespace {

// Every id, button or menu item, whose click runs `command`.
std::vector<std::string> IdsRunning(Command command) {
  std::vector<std::string> ids;
  for (const auto &control : MainForm().controls) {
    if (control.kind == ControlKind::CommandButton && control.command == command) {
      ids.push_back(control.name);
    }
  }
  for (const auto &menu : MainForm().menus) {
    for (const auto &item : menu.items) {
      if (item.command == command) ids.push_back(item.name);
    }
  }
  return ids;
}

TEST(CommandIds, EachCommandHasItsButtonOrMenuItem) {
  EXPECT_EQ(IdsRunning(Command::ChooseTemplate).size(), 2u);
  EXPECT_EQ(IdsRunning(Command::OpenDataWorkbook).size(), 2u);
  EXPECT_EQ(IdsRunning(Command::StartPlotting).size(), 2u);
  EXPECT_EQ(IdsRunning(Command::Exit).size(), 1u);
}

class SourceRulesTest : public WindowCommandsTest, public ::testing::WithParamInterface<int> {
protected:
  // The id of this case's route to `command`: its button (0) or its menu item (1).
  std::string Route(Command command) {
    return IdsRunning(command).at(static_cast<std::size_t>(GetParam()));
  }
};

TEST_P(SourceRulesTest, DataWorkbookBeforeTemplateIsRefusedWithoutADialog) {
  auto commands = Make();
  dialog_.answers = {MakeFile("数据.xls")};
  commands->Click(Route(Command::OpenDataWorkbook));
  EXPECT_EQ(messages_.lines(), std::vector<std::string>({"信息提示|请先打开模版！"}));
  EXPECT_TRUE(dialog_.shown_filters.empty()) << "no dialog before a template";
  EXPECT_EQ(commands->sources().State(), SourceState::NothingChosen);
  EXPECT_TRUE(window_.log.empty());
}

TEST_P(SourceRulesTest, AfterTheTemplateTheDataWorkbookIsChosen) {
  auto commands = Make();
  const std::string template_path = MakeFile("过程线模版.xlt");
  const std::string data_path = MakeFile("监测数据.xls");
  dialog_.answers = {template_path, data_path};
  commands->Click(Route(Command::ChooseTemplate));
  EXPECT_EQ(commands->sources().State(), SourceState::TemplateChosen);
  commands->Click(Route(Command::OpenDataWorkbook));
  EXPECT_EQ(commands->sources().State(), SourceState::BothChosen);
  EXPECT_EQ(commands->sources().paths.data_workbook_path, data_path);
  EXPECT_EQ(dialog_.shown_filters, std::vector<std::string>({kTemplateFilter, kDataFilter}));
  EXPECT_EQ(window_.log, std::vector<std::string>(
                             {kTemplateLogLabel + template_path, kDataLogLabel + data_path}));
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_P(SourceRulesTest, ARunNeedsBothSourcesAndStartsNothingWithout) {
  int engines = 0;
  auto commands = Make([&engines]() -> std::unique_ptr<SpreadsheetEngine> {
    ++engines;
    return std::make_unique<MissingEngine>();
  });
  commands->Click(Route(Command::StartPlotting)); // nothing chosen
  dialog_.answers = {MakeFile("模版.xlt")};
  commands->Click(Route(Command::ChooseTemplate));
  commands->Click(Route(Command::StartPlotting)); // a template alone
  EXPECT_EQ(messages_.lines(), std::vector<std::string>(2, "信息提示|请先打开数据文件！"));
  EXPECT_FALSE(commands->running());
  EXPECT_TRUE(window_.events.empty()) << "the window never went into its running state";
  EXPECT_EQ(engines, 0);
}

INSTANTIATE_TEST_SUITE_P(Routes, SourceRulesTest, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param == 0 ? "Button" : "MenuItem"; });

using RunRulesTest = WindowCommandsTest;

// While a run works nothing the window offers does anything: no second run, no dialog, no link,
// no exit. After it, the commands answer again.
TEST_F(RunRulesTest, WhileARunWorksEveryClickIsRefused) {
  std::unique_ptr<MainWindowCommands> commands;
  EngineGate gate; // gone before the commands, so the run is never left waiting
  commands = Make(gate.Factory());
  ChooseBoth(*commands);
  dialog_.shown_filters.clear();
  commands->Click(kStartPlottingButton);
  ASSERT_TRUE(commands->running());
  for (const Command command :
       {Command::StartPlotting, Command::ChooseTemplate, Command::OpenDataWorkbook, Command::Exit,
        Command::LinkTutorial, Command::LinkForum, Command::LinkHome}) {
    for (const auto &id : IdsRunning(command))
      commands->Click(id);
  }
  commands->OnStartPlotting(); // the command itself refuses too, however it is reached
  EXPECT_TRUE(dialog_.shown_filters.empty());
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_TRUE(shell_.addresses.empty());
  EXPECT_EQ(window_.events, std::vector<std::string>({"running"}));

  gate.Open();
  ASSERT_TRUE(window_.Serve([&] { return !commands->running(); }));
  EXPECT_EQ(gate.started(), 1) << "one run, one application";
  EXPECT_EQ(window_.events, std::vector<std::string>({"running", "idle"}));
  commands->Click(kChooseTemplateButton);
  EXPECT_EQ(dialog_.shown_filters, std::vector<std::string>({kTemplateFilter}))
      << "the commands answer again after the run";
}

// The window goes into its running state when the run starts and out of it only once the outcome
// is shown, so nothing can start while the failure message is up.
TEST_F(RunRulesTest, TheRunningStateEndsAfterTheOutcomeIsShown) {
  auto commands = Make();
  ChooseBoth(*commands);
  std::vector<std::string> while_shown;
  messages_.while_shown = [&](const ShownMessage &) {
    if (!while_shown.empty()) return; // the run's message only, not one the click below shows
    while_shown.push_back(commands->running() ? "running" : "idle");
    while_shown.push_back(window_.events.back());
    commands->Click(kChooseTemplateButton); // refused: the run has not ended yet
  };
  commands->Click(kStartPlottingButton);
  EXPECT_EQ(window_.events, std::vector<std::string>({"running"}));
  ASSERT_TRUE(window_.Serve([&] { return !commands->running(); }));
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(while_shown, std::vector<std::string>({"running", "running"}));
  EXPECT_EQ(dialog_.shown_filters.size(), 2u) << "no dialog while the failure shows";
  EXPECT_EQ(window_.events, std::vector<std::string>({"running", "idle"}));
  messages_.while_shown = nullptr;
  // A second run after the first is a run like the first.
  commands->Click(kStartPlottingButton);
  ASSERT_TRUE(window_.Serve([&] { return !commands->running(); }));
  EXPECT_EQ(window_.events, std::vector<std::string>({"running", "idle", "running", "idle"}));
  EXPECT_EQ(messages_.shown.size(), 2u);
}

} // namespace
} // namespace trevallo::ui::testing
