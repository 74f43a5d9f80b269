// The Windows painter's picture of the sample chart: the series in its colour inside the plot
// area, ink in the title's box and in each tick label's box where the layout puts them, the tick
// labels the axes' settings give, the fonts chosen as on a Chinese Windows, and the series
// within 2 px of the Qt painter's reference picture of the same chart.
#include "render/gdiplus/gdiplus_chart_picture.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/error.h"
#include "sample_chart.h"

namespace trevallo::render::gdiplus {
namespace {

struct Rgba {
  int red = 0, green = 0, blue = 0;
};

// A picture's pixels, read through GDI+ (its PNG decoder).
class Picture {
public:
  explicit Picture(const std::filesystem::path &file) {
    Gdiplus::GdiplusStartupInput input;
    EXPECT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
    {
      Gdiplus::Bitmap bitmap(file.wstring().c_str());
      EXPECT_EQ(bitmap.GetLastStatus(), Gdiplus::Ok) << file.string();
      width_ = static_cast<int>(bitmap.GetWidth());
      height_ = static_cast<int>(bitmap.GetHeight());
      for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
          Gdiplus::Color color;
          bitmap.GetPixel(x, y, &color);
          pixels_.push_back({color.GetR(), color.GetG(), color.GetB()});
        }
    }
    Gdiplus::GdiplusShutdown(token_);
  }
  int width() const { return width_; }
  int height() const { return height_; }
  Rgba At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }

private:
  ULONG_PTR token_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<Rgba> pixels_;
};

// The series' red, strong enough not to be an antialiased edge of something else.
bool IsSeries(const Rgba &pixel) { return pixel.red > 130 && pixel.green < 90 && pixel.blue < 90; }
bool IsInk(const Rgba &pixel) { return pixel.red + pixel.green + pixel.blue < 3 * 140; }

int CountIn(const Picture &picture, const PixelBox &box, bool (*test)(const Rgba &)) {
  int count = 0;
  const int left = std::max(0, static_cast<int>(std::floor(box.left)));
  const int right = std::min(picture.width(), static_cast<int>(std::ceil(box.right)));
  const int top = std::max(0, static_cast<int>(std::floor(box.top)));
  const int bottom = std::min(picture.height(), static_cast<int>(std::ceil(box.bottom)));
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      count += test(picture.At(x, y)) ? 1 : 0;
  return count;
}

PixelBox Grown(PixelBox box, double by) {
  return PixelBox{box.left - by, box.top - by, box.right + by, box.bottom + by};
}

class GdiplusPainterTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    const std::filesystem::path folder = TREVALLO_PICTURE_DIR;
    std::filesystem::create_directories(folder);
    file_ = new std::filesystem::path(folder / L"样图.png");
    not_drawn_ = new std::vector<std::string>(WriteChartPng(sample::SampleChart(), Size(), *file_));
    picture_ = new Picture(*file_);
    layout_ = new PictureLayout(LayoutOfPicture(sample::SampleChart(), Size()));
  }
  static void TearDownTestSuite() {
    delete picture_;
    delete layout_;
    delete not_drawn_;
    delete file_;
  }
  static PictureSize Size() { return PictureSize{sample::kWidth, sample::kHeight, 96}; }

  static std::filesystem::path *file_;
  static std::vector<std::string> *not_drawn_;
  static Picture *picture_;
  static PictureLayout *layout_;
};
std::filesystem::path *GdiplusPainterTest::file_ = nullptr;
std::vector<std::string> *GdiplusPainterTest::not_drawn_ = nullptr;
Picture *GdiplusPainterTest::picture_ = nullptr;
PictureLayout *GdiplusPainterTest::layout_ = nullptr;

TEST_F(GdiplusPainterTest, DrawsThePictureAtItsSizeWithNothingLeftOut) {
  EXPECT_EQ(picture_->width(), sample::kWidth);
  EXPECT_EQ(picture_->height(), sample::kHeight);
  // 宋体 is there (the prefix maps it as a Chinese Windows has it): no substitute named.
  EXPECT_TRUE(not_drawn_->empty()) << (not_drawn_->empty() ? "" : not_drawn_->front());
}

TEST_F(GdiplusPainterTest, SeriesColourLiesInsideThePlotAreaOnly) {
  const PixelBox &plot = layout_->plot;
  ASSERT_GT(plot.right - plot.left, 300);
  ASSERT_GT(plot.bottom - plot.top, 200);
  const int inside = CountIn(*picture_, Grown(plot, 2), IsSeries);
  EXPECT_GT(inside, 500); // a 1.5-point line over the plot's width
  EXPECT_EQ(
      CountIn(*picture_, PixelBox{0, 0, double(sample::kWidth), double(sample::kHeight)}, IsSeries),
      inside);
}

TEST_F(GdiplusPainterTest, TheSeriesLineIsAntialiased) {
  // Its edges blend into the white in many shades of its red, not one colour with a hard edge.
  std::set<int> shades;
  const PixelBox &plot = layout_->plot;
  for (int y = static_cast<int>(plot.top); y < static_cast<int>(plot.bottom); ++y)
    for (int x = static_cast<int>(plot.left) + 2; x < static_cast<int>(plot.right); ++x) {
      const Rgba pixel = picture_->At(x, y);
      if (pixel.red > pixel.green + 40 && pixel.green == pixel.blue && pixel.green > 0)
        shades.insert(pixel.green);
    }
  EXPECT_GE(shades.size(), 8u);
}

TEST_F(GdiplusPainterTest, TheTurnedValueAxisTitleHasInkInItsBox) {
  const PixelBox &title = layout_->y_title;
  ASSERT_GT(title.right - title.left, 8);
  EXPECT_LT(title.right, layout_->plot.left);
  EXPECT_GT(CountIn(*picture_, title, IsInk), 100);
}

TEST_F(GdiplusPainterTest, TitleHasInkInItsBox) {
  const PixelBox &title = layout_->title;
  ASSERT_GT(title.bottom - title.top, 10);
  EXPECT_GT(CountIn(*picture_, title, IsInk), 200);
  EXPECT_LT(title.bottom, layout_->plot.top);
}

TEST_F(GdiplusPainterTest, TickLabelsAreTheAxesOwnWithInkWhereTheLayoutPutsThem) {
  std::vector<std::string> x_texts, y_texts;
  for (const PlacedLabelBox &label : layout_->x_labels) {
    x_texts.push_back(label.text);
    EXPECT_GT(CountIn(*picture_, Grown(label.box, 1), IsInk), 20) << label.text;
    EXPECT_GT(label.box.top, layout_->plot.bottom) << label.text;
  }
  for (const PlacedLabelBox &label : layout_->y_labels) {
    y_texts.push_back(label.text);
    EXPECT_GT(CountIn(*picture_, Grown(label.box, 1), IsInk), 20) << label.text;
    EXPECT_LT(label.box.right, layout_->plot.left) << label.text;
  }
  EXPECT_EQ(x_texts,
            (std::vector<std::string>{"2023-01", "2023-07", "2024-01", "2024-07", "2025-01"}));
  EXPECT_EQ(y_texts, (std::vector<std::string>{"0.00", "2.00", "4.00", "6.00", "8.00", "10.00"}));
  // Between the labels the picture is blank: ink is where the layout says, not everywhere.
  const PixelBox &first = layout_->y_labels[0].box, &second = layout_->y_labels[1].box;
  EXPECT_EQ(CountIn(*picture_, PixelBox{first.left, second.bottom + 1, first.right, first.top - 1},
                    IsInk),
            0);
}

// Every series pixel of one picture has one of the other's within `reach` pixels.
int FarPixels(const Picture &from, const Picture &to, int reach) {
  int distant = 0;
  for (int y = 0; y < from.height(); ++y)
    for (int x = 0; x < from.width(); ++x) {
      if (!IsSeries(from.At(x, y))) continue;
      bool close_by = false;
      for (int dy = -reach; dy <= reach && !close_by; ++dy)
        for (int dx = -reach; dx <= reach && !close_by; ++dx) {
          const int u = x + dx, v = y + dy;
          close_by = u >= 0 && v >= 0 && u < to.width() && v < to.height() && IsSeries(to.At(u, v));
        }
      distant += close_by ? 0 : 1;
    }
  return distant;
}

TEST_F(GdiplusPainterTest, SeriesLiesWithinTwoPixelsOfTheQtPaintersPicture) {
  const Picture reference(TREVALLO_REFERENCE_PICTURE);
  ASSERT_EQ(reference.width(), picture_->width());
  ASSERT_EQ(reference.height(), picture_->height());
  EXPECT_EQ(FarPixels(*picture_, reference, 2), 0);
  EXPECT_EQ(FarPixels(reference, *picture_, 2), 0);
}

// The sample template's own font: the prefix maps 宋体 as a Chinese Windows has it, so the text
// is set in it without a substitute named, and the Chinese title is drawn.
TEST(GdiplusPictureTest, SongtiIsTakenAsAChineseWindowsHasIt) {
  ChartDrawing chart = sample::SampleChart();
  for (FontStyle *font : {&chart.title.font, &chart.x_axis.tick_font, &chart.y_axis.tick_font})
    font->family = "宋体";
  const std::filesystem::path file = std::filesystem::path(TREVALLO_PICTURE_DIR) / L"宋体.png";
  std::filesystem::create_directories(file.parent_path());
  const PictureSize size{sample::kWidth, sample::kHeight, 96};
  const std::vector<std::string> not_drawn = WriteChartPng(chart, size, file);
  EXPECT_TRUE(not_drawn.empty()) << (not_drawn.empty() ? "" : not_drawn.front());
  EXPECT_GT(CountIn(Picture(file), LayoutOfPicture(chart, size).title, IsInk), 200);
}

TEST(GdiplusPictureTest, AFolderThatCannotBeWrittenIsNamedAndNothingIsLeft) {
  const std::filesystem::path folder = std::filesystem::path(TREVALLO_PICTURE_DIR) / L"无此文件夹";
  std::filesystem::remove_all(folder);
  try {
    WriteChartPng(sample::SampleChart(), PictureSize{}, folder / L"图.png");
    ADD_FAILURE() << "written into a folder that is not there";
  } catch (const FileError &error) {
    EXPECT_NE(error.place().file.find("图.png"), std::string::npos) << error.what();
  }
  EXPECT_FALSE(std::filesystem::exists(folder));
}

struct FontCase {
  const char *name;
  std::string family;
  std::set<std::wstring> installed;
  std::wstring expected;
};

class WindowsFamilyTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(WindowsFamilyTest, ChoosesTheChartsFontElseTheSystemsChineseFontOfItsKind) {
  const FontCase &c = GetParam();
  const auto installed = [&](const std::wstring &family) { return c.installed.count(family) > 0; };
  EXPECT_EQ(WindowsFamily(c.family, installed), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsFamilyTest,
    ::testing::Values(
        FontCase{"ChartsOwnFont", "Arial", {L"Arial", L"微软雅黑"}, L"Arial"},
        FontCase{"ChineseNameOfTheChart", "宋体", {L"宋体", L"微软雅黑"}, L"宋体"},
        FontCase{"SerifMissingTakesSongti", "Times New Roman", {L"宋体", L"微软雅黑"}, L"宋体"},
        FontCase{"SansMissingTakesYahei", "Calibri", {L"宋体", L"微软雅黑", L"黑体"}, L"微软雅黑"},
        FontCase{"SansWithoutYaheiTakesHeiti", "等线", {L"宋体", L"黑体"}, L"黑体"},
        FontCase{"EnglishNamesWhereOnlyThoseExist", "黑体", {L"SimSun", L"SimHei"}, L"SimHei"},
        FontCase{"DefaultTextIsSans", "", {L"宋体", L"微软雅黑"}, L"微软雅黑"},
        FontCase{"NothingInstalled", "楷体", {}, L""}),
    [](const ::testing::TestParamInfo<FontCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace trevallo::render::gdiplus
