// Choosing the two source files as a user meets it, in every view alike: a file dropped on the
// window is chosen as if picked in its dialog (the template still first), the Open dialogs list
// every kind of workbook the program reads, and a chosen file that is no workbook, is missing or
// is held open by another program is refused when chosen, in Chinese, naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include <windows.h>
#endif

#include "tests/support/case_names.h"
#include "ui/dialog_filter.h"
#include "ui/file_probe.h"
#include "window_test_support.h"

namespace trevallo::ui::testing {
namespace {

using DropTest = WindowCommandsTest;

TEST_F(DropTest, ADroppedTemplateIsChosenAsIfPickedInTheDialog) {
  auto commands = Make();
  const std::string template_path = MakeFile("过程线模版.xltx");
  commands->OnDropFiles({template_path});
  EXPECT_EQ(commands->sources().paths.template_path, template_path);
  EXPECT_EQ(window_.log, std::vector<std::string>({kTemplateLogLabel + template_path}));
  EXPECT_TRUE(dialog_.shown_filters.empty()) << "a drop shows no dialog";
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(DropTest, ADataWorkbookAloneBeforeATemplateGetsTheTemplateFirstNotice) {
  auto commands = Make();
  commands->OnDropFiles({MakeFile("监测数据.xlsx")});
  EXPECT_EQ(messages_.lines(), std::vector<std::string>({"信息提示|请先打开模版！"}));
  EXPECT_EQ(commands->sources().State(), SourceState::NothingChosen);
  EXPECT_TRUE(window_.log.empty());
}

// Both dropped at once, the data workbook first in the drop: the template is taken first, so the
// data workbook is taken after it.
TEST_F(DropTest, BothDroppedTogetherAreTakenTemplateFirst) {
  auto commands = Make();
  const std::string data = MakeFile("监测数据.XLS");
  const std::string template_path = MakeFile("模版.xlt");
  commands->OnDropFiles({data, template_path});
  EXPECT_EQ(commands->sources().State(), SourceState::BothChosen);
  EXPECT_EQ(window_.log,
            std::vector<std::string>({kTemplateLogLabel + template_path, kDataLogLabel + data}));
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(DropTest, ADroppedFileIsProbedAsAPickedOne) {
  auto commands = Make();
  const std::string text = Utf8(folder_ / FromUtf8("说明.xltx"));
  std::ofstream(FromUtf8(text)) << "这是一个文本文件";
  commands->OnDropFiles({text});
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].title, kProbeErrorTitle);
  EXPECT_NE(messages_.shown[0].text.find(text), std::string::npos);
  EXPECT_EQ(commands->sources().State(), SourceState::NothingChosen);
}

TEST_F(DropTest, AFileOfNeitherKindIsNamedAndRefused) {
  auto commands = Make();
  const std::string notes = MakeFile("说明.txt");
  commands->OnDropFiles({notes});
  EXPECT_EQ(messages_.lines(), std::vector<std::string>({std::string("!") + kDroppedFileTitle +
                                                         "|" + UnknownDroppedFileText(notes)}));
  EXPECT_NE(UnknownDroppedFileText(notes).find(notes), std::string::npos);
  EXPECT_EQ(commands->sources().State(), SourceState::NothingChosen);
}

TEST_F(DropTest, NothingIsTakenWhileARunWorks) {
  EngineGate gate;
  auto commands = Make(gate.Factory());
  ChooseBoth(*commands);
  commands->Click(kStartPlottingButton);
  ASSERT_TRUE(commands->running());
  const std::string other = MakeFile("另一个模版.xltx");
  commands->OnDropFiles({other});
  EXPECT_NE(commands->sources().paths.template_path, other);
  gate.Open();
  ASSERT_TRUE(window_.Serve([&] { return !commands->running(); }));
}

// Whether `name` is listed under `entry`, as the platforms' dialogs match: "*" any run of
// characters, letters in any case. Written here, apart from the program, as the oracle.
bool Listed(const FilterEntry &entry, const std::string &name) {
  const auto lower = [](std::string text) {
    for (char &c : text) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    return text;
  };
  for (const std::string &pattern : entry.patterns) {
    if (pattern == "*.*") return true;
    if (pattern.rfind("*.", 0) != 0) continue;
    const std::string suffix = lower(pattern.substr(1));
    const std::string lowered = lower(name);
    if (lowered.size() > suffix.size() &&
        lowered.compare(lowered.size() - suffix.size(), suffix.size(), suffix) == 0) {
      return true;
    }
  }
  return false;
}

// The kinds the embedded engine opens (a zip package or a compound file, under these names) and
// Excel with it; the samples are .xltx and .xlsx.
const char *const kReadKinds[] = {"模版.xltx", "模版.xltm", "模版.xlt", "数据.xlsx",
                                  "数据.xlsm", "数据.xls",  "DATA.XLSX"};

class DialogFilterKindsTest : public ::testing::TestWithParam<const char *> {};

TEST_P(DialogFilterKindsTest, TheFirstEntryListsEveryKindTheProgramReads) {
  for (const char *filter : {kTemplateFilter, kDataFilter}) {
    const auto entries = ParseDialogFilter(filter);
    ASSERT_EQ(entries.size(), 2u) << filter;
    EXPECT_TRUE(Listed(entries[0], GetParam())) << filter;
    EXPECT_EQ(entries[1].description, "所有文件 (*.*)");
    EXPECT_FALSE(Listed(entries[0], "说明.txt")) << filter;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DialogFilterKindsTest, ::testing::ValuesIn(kReadKinds),
                         [](const auto &info) { return trevallo::testing::CaseName(info.param); });

TEST(DialogFilterKinds, EachFilterNamesItsOwnKindFirst) {
  EXPECT_EQ(ParseDialogFilter(kTemplateFilter)[0].description, "EXCEL模版文件");
  EXPECT_EQ(ParseDialogFilter(kTemplateFilter)[0].patterns.front(), "*.xltx");
  EXPECT_EQ(ParseDialogFilter(kDataFilter)[0].description, "EXCEL文件");
  EXPECT_EQ(ParseDialogFilter(kDataFilter)[0].patterns.front(), "*.xlsx");
}

struct ProbeCase {
  const char *name;
  std::string bytes;
  const char *reason; // a part of the refusal; "" when the file is taken
  friend void PrintTo(const ProbeCase &c, std::ostream *out) { *out << c.name; }
};

class ChosenFileProbeTest : public WindowCommandsTest,
                            public ::testing::WithParamInterface<ProbeCase> {};

// Picked through "所有文件", any name: what decides is what the file holds, as when the run
// opens it. A refused file leaves the paths and the log as they were.
TEST_P(ChosenFileProbeTest, AFileThatHoldsNoWorkbookIsRefusedWhenChosen) {
  const ProbeCase &c = GetParam();
  const std::string path = Utf8(folder_ / FromUtf8("数据.xlsx"));
  std::ofstream(FromUtf8(path), std::ios::binary) << c.bytes;
  auto commands = Make();
  dialog_.answers = {path};
  commands->Click(kChooseTemplateButton);
  if (!*c.reason) {
    EXPECT_TRUE(messages_.shown.empty()) << messages_.lines().front();
    EXPECT_EQ(commands->sources().paths.template_path, path);
    return;
  }
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].title, kProbeErrorTitle);
  EXPECT_NE(messages_.shown[0].text.find(path), std::string::npos) << messages_.shown[0].text;
  EXPECT_NE(messages_.shown[0].text.find(c.reason), std::string::npos) << messages_.shown[0].text;
  EXPECT_EQ(commands->sources().State(), SourceState::NothingChosen);
  EXPECT_TRUE(window_.log.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Contents, ChosenFileProbeTest,
    ::testing::Values(
        ProbeCase{"Empty", "", "文件是空的"},
        ProbeCase{"Text", "日期,测值\n2000-1-1,3.2\n", "不是 Excel 工作簿"},
        ProbeCase{"ThreeBytes", "PK\x03", "文件过短"},
        ProbeCase{"ZipSignatureOnly", std::string("PK\x03\x04", 4), ""},
        ProbeCase{"Package", std::string("PK\x03\x04\x14\x00\x06\x00", 8), ""},
        ProbeCase{"CompoundFile", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00\x00", 10), ""},
        ProbeCase{"CompoundFileCut", std::string("\xD0\xCF\x11\xE0\xA1", 5), "不是 Excel 工作簿"}),
    [](const auto &info) { return std::string(info.param.name); });

// A typed name of a file that does not exist: said in Chinese, naming the file.
TEST_F(WindowCommandsTest, AMissingFileIsNamedInChinese) {
  auto commands = Make();
  const std::string missing = Utf8(folder_ / FromUtf8("不存在的模版.xltx"));
  dialog_.answers = {missing};
  commands->Click(kChooseTemplateButton);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, "无法打开文件“" + missing + "”：文件或文件夹不存在");
}

#ifdef _WIN32
// A file another program holds open without sharing (Excel does so with a workbook it has open)
// is said to be in use there, with what to do, not blamed on the permissions.
TEST_F(WindowCommandsTest, AFileHeldOpenByAnotherProgramIsSaidToBeInUse) {
  const std::string path = MakeFile("监测数据.xlsx");
  HANDLE held = CreateFileW(FromUtf8(path).wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  auto commands = Make();
  dialog_.answers = {path};
  commands->Click(kChooseTemplateButton);
  CloseHandle(held);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text,
            "无法打开文件“" + path + "”：文件正被其他程序使用：请先在那个程序中关闭它，再重试");
  EXPECT_EQ(commands->sources().State(), SourceState::NothingChosen);
}
#endif

} // namespace
} // namespace trevallo::ui::testing
