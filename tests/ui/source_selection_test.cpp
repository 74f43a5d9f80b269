// Choosing the chart template and the data workbook: the notices, the probes, the log lines and
// the three states of the two paths, through the window's buttons with a fake dialog and fake
// message boxes; and every menu item against the button it repeats.
#include <QDir>
#include <QFile>

#include "window_fixture.h"

namespace trevallo::ui {
// Test names and messages show the state by name.
void PrintTo(SourceState state, std::ostream *out) {
  static const char *const kNames[] = {"NothingChosen", "TemplateChosen", "BothChosen"};
  *out << kNames[static_cast<int>(state)];
}
} // namespace trevallo::ui

namespace trevallo::ui::testing {
namespace {

class SourceSelectionTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    Build(PlainServices());
    template1_ = MakeFile("模版 一.xlt");
    template2_ = MakeFile("模版二.xlt");
    data1_ = MakeFile("数据.xls");
    data2_ = MakeFile("data-without-extension");
  }
  const SourcePaths &Paths() const { return window_->commands().sources().paths; }
  SourceState State() const { return window_->commands().sources().State(); }

  void ChooseTemplate(const std::string &answer) {
    dialog_.answers.push_back(answer);
    ClickButton(kChooseTemplateButton);
  }
  void OpenData(const std::string &answer) {
    dialog_.answers.push_back(answer);
    ClickButton(kOpenDataWorkbookButton);
  }
  void Reach(SourceState state) {
    if (state != SourceState::NothingChosen) ChooseTemplate(template1_);
    if (state == SourceState::BothChosen) OpenData(data1_);
    ASSERT_EQ(State(), state);
    dialog_.shown_filters.clear();
    messages_.shown.clear();
  }

  std::string template1_, template2_, data1_, data2_;
};

TEST_F(SourceSelectionTest, OpenDataRightAfterStartAsksForTheTemplateFirst) {
  dialog_.answers.push_back(data1_);
  ClickButton(kOpenDataWorkbookButton);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_FALSE(messages_.shown[0].error);
  EXPECT_EQ(messages_.shown[0].title, "信息提示");
  EXPECT_EQ(messages_.shown[0].text, "请先打开模版！");
  EXPECT_TRUE(dialog_.shown_filters.empty()) << "no dialog is shown";
  EXPECT_TRUE(Paths().data_workbook_path.empty());
  EXPECT_TRUE(Log().isEmpty());
}

TEST_F(SourceSelectionTest, TemplateThenDataThenAnotherTemplate) {
  ChooseTemplate(template1_);
  OpenData(data1_);
  ChooseTemplate(template2_);
  EXPECT_EQ(Paths().template_path, template2_);
  EXPECT_EQ(Paths().data_workbook_path, data1_);
  EXPECT_EQ(Log(), QStringList({QString::fromStdString("打开模版文件：" + template1_),
                                QString::fromStdString("打开excel数据文件：" + data1_),
                                QString::fromStdString("打开模版文件：" + template2_)}));
  EXPECT_EQ(dialog_.shown_filters,
            std::vector<std::string>({kTemplateFilter, kDataFilter, kTemplateFilter}));
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(State(), SourceState::BothChosen);
}

TEST_F(SourceSelectionTest, SameFileTwiceGivesTwoIdenticalLines) {
  ChooseTemplate(template1_);
  ChooseTemplate(template1_);
  ASSERT_EQ(Log().size(), 2);
  EXPECT_EQ(Log()[0], Log()[1]);
}

TEST_F(SourceSelectionTest, AnyReadableFileIsTakenWhateverItsName) {
  ChooseTemplate(data1_); // a data workbook as template: nobody compares
  OpenData(data2_);
  EXPECT_EQ(Paths().template_path, data1_);
  EXPECT_EQ(Paths().data_workbook_path, data2_);
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(SourceSelectionTest, ProbeThatCannotOpenNamesThePathAndChangesNothing) {
  const std::string missing = Utf8(folder_.filePath("没有这个文件.xls"));
  const std::string folder = Utf8(folder_.path());
  Reach(SourceState::TemplateChosen);
  for (const auto &bad : {missing, folder}) {
    for (const char *button : {"Command5", "Command2"}) {
      messages_.shown.clear();
      dialog_.answers.push_back(bad);
      ClickButton(button);
      ASSERT_EQ(messages_.shown.size(), 1u) << button << " " << bad;
      EXPECT_TRUE(messages_.shown[0].error);
      EXPECT_NE(messages_.shown[0].text.find(bad), std::string::npos) << messages_.shown[0].text;
      const std::string reason = bad == missing ? "文件或文件夹不存在" : "这是一个文件夹，不是文件";
      EXPECT_NE(messages_.shown[0].text.find(reason), std::string::npos) << messages_.shown[0].text;
      EXPECT_EQ(Paths().template_path, template1_);
      EXPECT_TRUE(Paths().data_workbook_path.empty());
      EXPECT_EQ(Log().size(), 1);
    }
  }
  // The window goes on: a good choice still works.
  OpenData(data1_);
  EXPECT_EQ(State(), SourceState::BothChosen);
}

TEST_F(SourceSelectionTest, ProbesLeaveNoFileOpen) {
  auto open_files = [] {
    return QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::System).size();
  };
  const auto before = open_files();
  ChooseTemplate(template1_);
  OpenData(data1_);
  dialog_.answers.push_back(Utf8(folder_.path()));
  ClickButton(kOpenDataWorkbookButton); // the folder opens, then fails the probe
  EXPECT_EQ(open_files(), before);
}

// One row of the three-state table: a command in a state, and what it leaves.
struct StateCase {
  const char *label;
  SourceState start;
  const char *button;
  bool cancel; // the dialog closes with an empty name
  SourceState end;
  const char *notice; // "" for none
  bool dialog_shown;
  int new_log_lines;
};

void PrintTo(const StateCase &c, std::ostream *out) { *out << c.label; }

class StateTableTest : public SourceSelectionTest,
                       public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateTableTest, CommandInState) {
  const StateCase &c = GetParam();
  Reach(c.start);
  const SourcePaths before = Paths();
  const int lines_before = Log().size();
  const bool is_template = std::string(c.button) == "Command5";
  dialog_.answers.push_back(c.cancel ? "" : (is_template ? template2_ : data2_));
  ClickButton(c.button);

  EXPECT_EQ(State(), c.end);
  EXPECT_EQ(dialog_.shown_filters.size(), c.dialog_shown ? 1u : 0u);
  if (*c.notice) {
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, c.notice);
    EXPECT_FALSE(messages_.shown[0].error);
  } else {
    EXPECT_TRUE(messages_.shown.empty());
  }
  EXPECT_EQ(Log().size() - lines_before, c.new_log_lines);
  // A new choice replaces its own kind and nothing else.
  if (c.new_log_lines == 0) {
    EXPECT_EQ(Paths().template_path, before.template_path);
    EXPECT_EQ(Paths().data_workbook_path, before.data_workbook_path);
  } else if (is_template) {
    EXPECT_EQ(Paths().template_path, template2_);
    EXPECT_EQ(Paths().data_workbook_path, before.data_workbook_path);
    EXPECT_EQ(Log().last(), QString::fromStdString("打开模版文件：" + template2_));
  } else {
    EXPECT_EQ(Paths().data_workbook_path, data2_);
    EXPECT_EQ(Paths().template_path, before.template_path);
    EXPECT_EQ(Log().last(), QString::fromStdString("打开excel数据文件：" + data2_));
  }
}

using S = SourceState;

std::string StateName(SourceState state) {
  switch (state) {
  case S::NothingChosen: return "NothingChosen";
  case S::TemplateChosen: return "TemplateChosen";
  case S::BothChosen: return "BothChosen";
  }
  return "?";
}

INSTANTIATE_TEST_SUITE_P(
    ThreeStates, StateTableTest,
    ::testing::Values(StateCase{"NothingChosen_ChooseTemplate", S::NothingChosen, "Command5", false,
                                S::TemplateChosen, "", true, 1},
                      StateCase{"NothingChosen_OpenData", S::NothingChosen, "Command2", false,
                                S::NothingChosen, "请先打开模版！", false, 0},
                      StateCase{"TemplateChosen_ChooseTemplate", S::TemplateChosen, "Command5",
                                false, S::TemplateChosen, "", true, 1},
                      StateCase{"TemplateChosen_OpenData", S::TemplateChosen, "Command2", false,
                                S::BothChosen, "", true, 1},
                      StateCase{"BothChosen_ChooseTemplate", S::BothChosen, "Command5", false,
                                S::BothChosen, "", true, 1},
                      StateCase{"BothChosen_OpenData", S::BothChosen, "Command2", false,
                                S::BothChosen, "", true, 1},
                      StateCase{"NothingChosen_ChooseTemplateCancelled", S::NothingChosen,
                                "Command5", true, S::NothingChosen, "未选择文件！", true, 0},
                      StateCase{"TemplateChosen_ChooseTemplateCancelled", S::TemplateChosen,
                                "Command5", true, S::TemplateChosen, "未选择文件！", true, 0},
                      StateCase{"TemplateChosen_OpenDataCancelled", S::TemplateChosen, "Command2",
                                true, S::TemplateChosen, "未选择文件！", true, 0},
                      StateCase{"BothChosen_OpenDataCancelled", S::BothChosen, "Command2", true,
                                S::BothChosen, "未选择文件！", true, 0}),
    [](const auto &info) { return std::string(info.param.label); });

// Each menu item that repeats a button gives exactly the button's results, in every state.
struct MenuCase {
  const char *menu;
  const char *button;
};

void PrintTo(const MenuCase &c, std::ostream *out) { *out << c.menu << " as " << c.button; }

class MenuRepeatsButtonTest
    : public SourceSelectionTest,
      public ::testing::WithParamInterface<std::tuple<MenuCase, SourceState>> {
protected:
  struct Outcome {
    SourcePaths paths;
    QStringList log;
    std::vector<std::string> notices;
    std::size_t dialogs = 0;
    int engines = 0;
  };
  Outcome Use(bool menu) {
    const auto &[c, state] = GetParam();
    window_.reset();
    dialog_ = FakeDialog();
    messages_.shown.clear();
    engines_ = EngineCounter();
    Build(PlainServices());
    Reach(state);
    dialog_.answers.push_back(std::string(c.button) == "Command5" ? template2_ : data2_);
    const int engines_before = engines_.started->load();
    if (menu) {
      TriggerMenu(c.menu);
    } else {
      ClickButton(c.button);
    }
    EXPECT_TRUE(WaitForRun());
    Outcome outcome{Paths(),
                    Log(),
                    {},
                    dialog_.shown_filters.size(),
                    engines_.started->load() - engines_before};
    for (const auto &m : messages_.shown)
      outcome.notices.push_back(m.title + "|" + m.text);
    return outcome;
  }
};

TEST_P(MenuRepeatsButtonTest, SameResults) {
  const Outcome by_button = Use(false);
  const Outcome by_menu = Use(true);
  EXPECT_EQ(by_menu.paths.template_path, by_button.paths.template_path);
  EXPECT_EQ(by_menu.paths.data_workbook_path, by_button.paths.data_workbook_path);
  EXPECT_EQ(by_menu.log, by_button.log);
  EXPECT_EQ(by_menu.notices, by_button.notices);
  EXPECT_EQ(by_menu.dialogs, by_button.dialogs);
  EXPECT_EQ(by_menu.engines, by_button.engines);
}

INSTANTIATE_TEST_SUITE_P(
    EveryState, MenuRepeatsButtonTest,
    ::testing::Combine(::testing::Values(MenuCase{"xz", "Command5"}, MenuCase{"open", "Command2"},
                                         MenuCase{"draw", "Command1"}),
                       ::testing::Values(S::NothingChosen, S::TemplateChosen, S::BothChosen)),
    [](const auto &info) {
      return std::string(std::get<0>(info.param).menu) + "_" + StateName(std::get<1>(info.param));
    });

} // namespace
} // namespace trevallo::ui::testing
