// The pictures and the report that the spreadsheet application draws itself: staged under the
// names the pictures drawn here get, refused with the file named when Windows would refuse them,
// and nothing left behind when any of them fails.
#include "app/application_drawn_outputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/command_line.h"
#include "base/file_path.h"

namespace trevallo::app {
namespace {

namespace fs = std::filesystem;

// An application that "draws" by writing a line naming what it drew at the path it is given, or
// fails as told.
struct Drawn {
  std::vector<std::string> paths; // what the application was given, in order
  std::string failing;            // the chart sheet whose Export fails; "pdf" for the report
};

class DrawingChart : public Chart {
public:
  DrawingChart(Drawn &drawn, std::string name) : drawn_(drawn), name_(std::move(name)) {}
  std::string Name() override { return name_; }
  void ExportPicture(const std::string &path, PictureFormat format) override {
    drawn_.paths.push_back(path);
    if (drawn_.failing == name_) throw AutomationError("Chart.Export", "图形筛选器出错");
    std::ofstream(PathFromUtf8(path)) << PictureFilterName(format) << " " << name_;
  }
  void CopyBefore(Sheet &) override {}
  void SetName(const std::string &) override {}
  void Activate() override {}
  void SetSourceData(Range &, XlRowCol) override {}
  std::unique_ptr<SeriesCollection> GetSeriesCollection() override { return nullptr; }
  void ChartWizard(ChartWizardArgument, const Value &) override {}
  std::unique_ptr<Axis> Axes(XlAxisType, XlAxisGroup, std::int32_t) override { return nullptr; }

private:
  Drawn &drawn_;
  std::string name_;
};

class DrawingWorkbook : public Workbook {
public:
  DrawingWorkbook(Drawn &drawn, std::vector<std::string> charts)
      : drawn_(drawn), charts_(std::move(charts)) {}
  std::int32_t ChartCount() override { return static_cast<std::int32_t>(charts_.size()); }
  std::unique_ptr<Chart> ChartAt(std::int32_t index) override {
    return std::make_unique<DrawingChart>(drawn_, charts_.at(static_cast<std::size_t>(index - 1)));
  }
  void ExportChartSheetsAsPdf(const std::string &path) override {
    drawn_.paths.push_back(path);
    if (drawn_.failing == "pdf") throw AutomationError("Chart.ExportAsFixedFormat", "打印失败");
    std::ofstream(PathFromUtf8(path)) << "PDF";
  }
  std::int32_t WorksheetCount() override { return 0; }
  std::string WorksheetName(std::int32_t) override { return {}; }
  std::unique_ptr<Sheet> SheetByName(const std::string &) override { return nullptr; }

private:
  Drawn &drawn_;
  std::vector<std::string> charts_;
};

std::vector<std::string> FilesIn(const fs::path &folder) {
  std::vector<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const auto &entry : fs::directory_iterator(folder))
    names.push_back(Utf8FromPath(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

std::string Contents(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ApplicationDrawnOutputsTest : public testing::Test {
protected:
  void SetUp() override {
    std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '-');
    root = fs::temp_directory_path() /
           PathFromUtf8("trevallo-drawn-" + std::to_string(::getpid()) + "-" + test);
    fs::remove_all(root);
    fs::create_directories(root);
    options.images_folder = Utf8FromPath(root / PathFromUtf8("图片"));
    options.report = Utf8FromPath(root / PathFromUtf8("报告.pdf"));
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path root;
  RenderOptions options;
  Drawn drawn;
};

TEST_F(ApplicationDrawnOutputsTest, DrawnIntoStagedNamesAndInPlaceOnlyAfterCommit) {
  DrawingWorkbook data(drawn, {"EX1图", "EX2图"});
  render::StagedFiles staged;
  StageApplicationDrawnOutputs(data, options, staged);
  // The application writes beside the final names, under names of their own.
  ASSERT_EQ(drawn.paths.size(), 3u);
  const fs::path pictures = root / PathFromUtf8("图片");
  for (const std::string &path : drawn.paths) {
    EXPECT_TRUE(fs::exists(PathFromUtf8(path))) << path;
    EXPECT_EQ(Utf8FromPath(PathFromUtf8(path).filename()).front(), '.') << path;
  }
  EXPECT_EQ(PathFromUtf8(drawn.paths[0]).parent_path(), pictures);
  EXPECT_EQ(PathFromUtf8(drawn.paths[2]).parent_path(), root);
  EXPECT_FALSE(fs::exists(pictures / PathFromUtf8("EX1图.png")));

  staged.Commit();
  EXPECT_EQ(FilesIn(pictures), (std::vector<std::string>{"EX1图.png", "EX2图.png"}));
  EXPECT_EQ(Contents(pictures / PathFromUtf8("EX2图.png")), "PNG EX2图");
  EXPECT_EQ(Contents(root / PathFromUtf8("报告.pdf")), "PDF");
}

struct RefusedCase {
  const char *name;
  std::vector<std::string> charts;
  std::string failing;       // as Drawn::failing
  bool long_folder = false;  // a folder whose pictures' temporary names Windows refuses
  const char *file;          // the picture the message names; null: the report
  const char *message_part;  // what the message says of it
  std::size_t asked_to_draw; // how many drawings the application was asked for
};

void PrintTo(const RefusedCase &c, std::ostream *out) { *out << c.name; }

class RefusedOutputs : public ApplicationDrawnOutputsTest,
                       public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedOutputs, NamesTheFileAndLeavesNothingBehind) {
  const RefusedCase &c = GetParam();
  drawn.failing = c.failing;
  // A folder of 235 characters can be made; a temporary name in it, 30 and more, is too long.
  if (c.long_folder) {
    const std::size_t length = Utf8FromPath(root).size() + 1;
    options.images_folder = Utf8FromPath(root / std::string(235 - length, 'p'));
  }
  DrawingWorkbook data(drawn, c.charts);
  try {
    render::StagedFiles staged;
    StageApplicationDrawnOutputs(data, options, staged);
    ADD_FAILURE() << "nothing refused";
  } catch (const render::OutputError &e) {
    const std::string file =
        c.file ? Utf8FromPath(PathFromUtf8(options.images_folder) / PathFromUtf8(c.file))
               : options.report;
    EXPECT_EQ(e.path(), file);
    EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
  }
  EXPECT_EQ(drawn.paths.size(), c.asked_to_draw);
  // Nothing half-written: no picture, no temporary file, no report.
  EXPECT_EQ(FilesIn(PathFromUtf8(options.images_folder)), std::vector<std::string>{});
  EXPECT_EQ(FilesIn(root).size(), 1u) << "only the pictures' folder";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOutputs,
    testing::Values(
        RefusedCase{"FailingExport",
                    {"EX1图", "EX2图"},
                    "EX2图",
                    false,
                    "EX2图.png",
                    "Excel 未能写出图片",
                    2},
        RefusedCase{"FailingReport", {"EX1图"}, "pdf", false, nullptr, "打印失败", 2},
        RefusedCase{
            "ForbiddenCharacter", {"EX1图", "a<b图"}, "", false, "a<b图.png", "不能含有字符 <", 1},
        RefusedCase{"DeviceName", {"CON"}, "", false, "CON.png", "是 Windows 的设备名", 0},
        RefusedCase{"PathTooLong", {"EX1图"}, "", true, "EX1图.png", "路径过长", 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ApplicationDrawnOutputsTest, AFolderThatCannotBeMadeIsNamed) {
  std::ofstream(root / "file") << "x";
  options.images_folder = Utf8FromPath(root / "file" / "图片");
  DrawingWorkbook data(drawn, {"EX1图"});
  render::StagedFiles staged;
  try {
    StageApplicationDrawnOutputs(data, options, staged);
    ADD_FAILURE() << "nothing refused";
  } catch (const render::OutputError &e) {
    EXPECT_EQ(e.path(), options.images_folder);
    EXPECT_NE(std::string(e.what()).find("无法建立图片文件夹 " + options.images_folder),
              std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(drawn.paths.empty());
}

TEST(CheckApplicationDrawnOptions, RefusesWhatExcelDoesNotDrawAsAsked) {
  RenderOptions options;
  options.images_folder = "图片";
  EXPECT_NO_THROW(CheckApplicationDrawnOptions(options));
  RenderOptions svg = options;
  svg.image_format = render::ImageFormat::Svg;
  EXPECT_THROW(CheckApplicationDrawnOptions(svg), UsageError);
  RenderOptions sized = options;
  sized.image_size.dpi = 300;
  EXPECT_THROW(CheckApplicationDrawnOptions(sized), UsageError);
  RenderOptions pdf;
  pdf.report = "报告.pdf";
  EXPECT_NO_THROW(CheckApplicationDrawnOptions(pdf));
  RenderOptions word;
  word.report = "报告.DOCX";
  EXPECT_THROW(CheckApplicationDrawnOptions(word), UsageError);
}

} // namespace
} // namespace trevallo::app
