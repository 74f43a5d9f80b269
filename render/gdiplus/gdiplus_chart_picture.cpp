// GDI+ for one picture: started for the call, a 32-bit bitmap drawn in points (scaled by the
// resolution) with antialiased lines and text, written through the PNG encoder into a file that
// appears only complete.
#include "gdiplus_chart_picture.h"

#include <cmath>

#include "base/atomic_file.h"
#include "base/file_path.h"
#include "gdiplus_painting.h"

namespace trevallo::render::gdiplus {

namespace {

[[noreturn]] void Fail(const std::string &step, const std::string &file, Gdiplus::Status status) {
  const std::string cause = "GDI+ 错误 " + std::to_string(static_cast<int>(status));
  throw Error("绘制图片失败（" + step + "）：" + file + "：" + cause, step, Place{file, {}, {}, {}},
              cause);
}

// GDI+ is started and shut down around each picture: cheap, and nothing stays up between calls.
class Session {
public:
  Session() {
    Gdiplus::GdiplusStartupInput input;
    const Gdiplus::Status status = Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    if (status != Gdiplus::Ok) Fail("GdiplusStartup", {}, status);
  }
  ~Session() { Gdiplus::GdiplusShutdown(token_); }
  Session(const Session &) = delete;
  Session &operator=(const Session &) = delete;

private:
  ULONG_PTR token_ = 0;
};

CLSID PngEncoder() {
  UINT count = 0, bytes = 0;
  Gdiplus::GetImageEncodersSize(&count, &bytes);
  std::vector<unsigned char> buffer(bytes);
  auto *encoders = reinterpret_cast<Gdiplus::ImageCodecInfo *>(buffer.data());
  if (bytes == 0 || Gdiplus::GetImageEncoders(count, bytes, encoders) != Gdiplus::Ok)
    Fail("GetImageEncoders", {}, Gdiplus::GenericError);
  for (UINT i = 0; i < count; ++i)
    if (std::wstring(encoders[i].MimeType) == L"image/png") return encoders[i].Clsid;
  Fail("GetImageEncoders", {}, Gdiplus::UnknownImageFormat);
}

// A graphics on `bitmap` drawing in points, antialiased.
std::unique_ptr<Gdiplus::Graphics> PointGraphics(Gdiplus::Bitmap &bitmap, double k) {
  auto graphics = std::make_unique<Gdiplus::Graphics>(&bitmap);
  graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  graphics->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  graphics->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
  graphics->ScaleTransform(static_cast<Gdiplus::REAL>(k), static_cast<Gdiplus::REAL>(k));
  return graphics;
}

// The picture is drawn at kFine times its size and shrunk, each pixel the mean of its
// kFine × kFine: Wine's GDI+ draws lines and fills without antialiasing (through GDI), so the
// picture's edges are smoothed here, the same on Windows and under Wine.
constexpr int kFine = 4;

bool ShrinkInto(Gdiplus::Bitmap &fine, Gdiplus::Bitmap &picture) {
  const int width = static_cast<int>(picture.GetWidth()),
            height = static_cast<int>(picture.GetHeight());
  Gdiplus::Rect fine_rect(0, 0, width * kFine, height * kFine), rect(0, 0, width, height);
  Gdiplus::BitmapData from{}, to{};
  if (fine.LockBits(&fine_rect, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &from) !=
      Gdiplus::Ok)
    return false;
  if (picture.LockBits(&rect, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &to) !=
      Gdiplus::Ok) {
    fine.UnlockBits(&from);
    return false;
  }
  const auto *source = static_cast<const unsigned char *>(from.Scan0);
  auto *target = static_cast<unsigned char *>(to.Scan0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int channel = 0; channel < 4; ++channel) {
        int sum = 0;
        for (int dy = 0; dy < kFine; ++dy)
          for (int dx = 0; dx < kFine; ++dx)
            sum += source[(y * kFine + dy) * from.Stride + (x * kFine + dx) * 4 + channel];
        target[y * to.Stride + x * 4 + channel] =
            static_cast<unsigned char>((sum + kFine * kFine / 2) / (kFine * kFine));
      }
  fine.UnlockBits(&from);
  picture.UnlockBits(&to);
  return true;
}

double PixelsPerPoint(const PictureSize &size) { return (size.dpi > 0 ? size.dpi : 96.0) / 72.0; }

PixelBox Pixels(const Box &box, double k) {
  return PixelBox{box.left * k, box.top * k, box.right * k, box.bottom * k};
}

// A label's own extent in its box as it is drawn, in points.
Box InkBox(const Plan &plan, const PlacedText &label, const TextFont &font) {
  const double width = TextWidth(plan, font, label.text);
  const double left = label.along == Align::Near  ? label.box.left
                      : label.along == Align::Far ? label.box.right - width
                                                  : label.box.center_x() - width / 2;
  const double top = label.across == Align::Near  ? label.box.top
                     : label.across == Align::Far ? label.box.bottom - font.line
                                                  : label.box.center_y() - font.line / 2;
  return Box{left, top, left + width, top + font.line};
}

} // namespace

std::vector<std::string> WriteChartPng(const ChartDrawing &chart, const PictureSize &size,
                                       const std::filesystem::path &file) {
  const std::string name = Utf8FromPath(file);
  const Session session;
  Gdiplus::Bitmap bitmap(size.width, size.height, PixelFormat32bppARGB);
  if (bitmap.GetLastStatus() != Gdiplus::Ok) Fail("Bitmap", name, bitmap.GetLastStatus());
  Gdiplus::Bitmap fine(size.width * kFine, size.height * kFine, PixelFormat32bppARGB);
  if (fine.GetLastStatus() != Gdiplus::Ok) Fail("Bitmap", name, fine.GetLastStatus());
  const double k = PixelsPerPoint(size);
  std::vector<std::string> not_drawn = chart.not_drawn;
  {
    const auto graphics = PointGraphics(fine, k * kFine);
    graphics->Clear(Gdiplus::Color(255, 255, 255, 255));
    const Plan plan = PlanChart(*graphics, size.width / k, size.height / k, k * kFine, chart);
    PaintPlan(*graphics, plan, chart);
    not_drawn.insert(not_drawn.end(), plan.not_drawn.begin(), plan.not_drawn.end());
  }
  if (!ShrinkInto(fine, bitmap)) Fail("LockBits", name, Gdiplus::GenericError);
  AtomicFile out(name);
  out.Close();
  const CLSID encoder = PngEncoder();
  const std::wstring temporary = PathFromUtf8(out.temporary()).wstring();
  const Gdiplus::Status saved = bitmap.Save(temporary.c_str(), &encoder, nullptr);
  if (saved != Gdiplus::Ok) Fail("Save", name, saved);
  out.Commit();
  return not_drawn;
}

PictureLayout LayoutOfPicture(const ChartDrawing &chart, const PictureSize &size) {
  const Session session;
  Gdiplus::Bitmap bitmap(1, 1, PixelFormat32bppARGB);
  const double k = PixelsPerPoint(size);
  const auto graphics = PointGraphics(bitmap, k * kFine);
  const Plan plan = PlanChart(*graphics, size.width / k, size.height / k, k * kFine, chart);
  PictureLayout layout;
  layout.plot = Pixels(plan.plot, k);
  layout.title = Pixels(plan.title_box, k);
  layout.y_title = Pixels(plan.y_title_box, k);
  for (const PlacedText &label : plan.x.labels)
    layout.x_labels.push_back({label.text, Pixels(InkBox(plan, label, plan.x.tick_font), k)});
  for (const PlacedText &label : plan.y.labels)
    layout.y_labels.push_back({label.text, Pixels(InkBox(plan, label, plan.y.tick_font), k)});
  return layout;
}

} // namespace trevallo::render::gdiplus
