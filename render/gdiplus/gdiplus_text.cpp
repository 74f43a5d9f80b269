// Texts in GDI+: fonts in pixels, measured as typeset, without the
// padding GDI+ adds by default, and drawn centred in their boxes as the Qt painter draws them.
#include <algorithm>
#include <cmath>
#include <utility>

#include "gdiplus_chart_picture.h"
#include "gdiplus_painting.h"

namespace trevallo::render::gdiplus {

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

Gdiplus::Color ToColor(const Rgb &rgb) { return Gdiplus::Color(255, rgb.red, rgb.green, rgb.blue); }

namespace {

bool Installed(const std::wstring &family) {
  const Gdiplus::FontFamily found(family.c_str());
  return found.GetLastStatus() == Gdiplus::Ok && found.IsAvailable();
}

INT StyleOf(const FontStyle &style) {
  return (style.bold ? Gdiplus::FontStyleBold : 0) | (style.italic ? Gdiplus::FontStyleItalic : 0);
}

// Typeset: no padding around the text, trailing spaces counted, never wrapped.
std::unique_ptr<Gdiplus::StringFormat> Typographic() {
  auto format =
      std::make_unique<Gdiplus::StringFormat>(Gdiplus::StringFormat::GenericTypographic());
  format->SetFormatFlags(format->GetFormatFlags() | Gdiplus::StringFormatFlagsNoWrap |
                         Gdiplus::StringFormatFlagsNoClip |
                         Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
  return format;
}

Gdiplus::StringAlignment ToAlignment(Align align) {
  switch (align) {
  case Align::Near: return Gdiplus::StringAlignmentNear;
  case Align::Far: return Gdiplus::StringAlignmentFar;
  case Align::Center: break;
  }
  return Gdiplus::StringAlignmentCenter;
}

} // namespace

TextFont MakeFont(const FontStyle &style, Plan &plan) {
  std::wstring family = WindowsFamily(style.family, Installed);
  if (family.empty()) family = L"Tahoma";
  if (!style.family.empty() && family != Wide(style.family)) {
    int length = WideCharToMultiByte(CP_UTF8, 0, family.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string used(static_cast<std::size_t>(std::max(length - 1, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, family.c_str(), -1, used.data(), length, nullptr, nullptr);
    const std::string said = "字体“" + style.family + "”（以“" + used + "”代替）";
    if (std::find(plan.not_drawn.begin(), plan.not_drawn.end(), said) == plan.not_drawn.end())
      plan.not_drawn.push_back(said);
  }
  const Gdiplus::FontFamily found(family.c_str());
  INT font_style = StyleOf(style);
  const double size = std::max(1.0, style.size);
  const auto pixels = static_cast<Gdiplus::REAL>(size * plan.k);
  TextFont font;
  font.style = style;
  font.k = plan.k;
  font.font = std::make_shared<Gdiplus::Font>(&found, pixels, font_style, Gdiplus::UnitPixel);
  // A family without a bold or italic face of its own may refuse the style: the text is then
  // set upright and regular rather than not at all.
  if (font.font->GetLastStatus() != Gdiplus::Ok) {
    font_style = Gdiplus::FontStyleRegular;
    font.font = std::make_shared<Gdiplus::Font>(&found, pixels, font_style, Gdiplus::UnitPixel);
  }
  const double em = found.GetEmHeight(font_style);
  font.line = em > 0
                  ? size * (found.GetCellAscent(font_style) + found.GetCellDescent(font_style)) / em
                  : size * 1.2;
  return font;
}

double TextWidth(const Plan &plan, const TextFont &font, const std::string &text) {
  if (text.empty() || !plan.measure) return 0;
  const std::wstring wide = Wide(text);
  const auto format = Typographic();
  Gdiplus::RectF bounds;
  const Gdiplus::GraphicsState state = plan.measure->Save();
  plan.measure->ResetTransform();
  plan.measure->MeasureString(wide.c_str(), static_cast<INT>(wide.size()), font.font.get(),
                              Gdiplus::PointF(0, 0), format.get(), &bounds);
  plan.measure->Restore(state);
  return bounds.Width / font.k;
}

void DrawText(Gdiplus::Graphics &graphics, const PlacedText &text, const TextFont &font) {
  if (text.text.empty()) return;
  const std::wstring wide = Wide(text.text);
  const auto format = Typographic();
  format->SetAlignment(ToAlignment(text.along));
  format->SetLineAlignment(ToAlignment(text.across));
  const Gdiplus::SolidBrush brush(ToColor(font.style.color));
  // The font is in pixels, so the text is drawn through the painter's transform less its scale
  // to points: a plain translation for level text, a turn about its anchor for turned text
  // (Wine's GDI+ draws no Chinese glyphs through a scaling transform).
  Gdiplus::Matrix matrix;
  graphics.GetTransform(&matrix);
  Gdiplus::REAL m[6];
  matrix.GetElements(m);
  const double k = std::hypot(m[0], m[1]);
  const auto unscaled = [&](int i) { return static_cast<Gdiplus::REAL>(m[i] / k); };
  const Gdiplus::Matrix turn(unscaled(0), unscaled(1), unscaled(2), unscaled(3), m[4], m[5]);
  // Drawn from its anchor, not into its box: Wine's GDI+ leaves out a line a hair taller than
  // a box of its own height.
  const auto anchor = [&](Align align, double from, double to) {
    return align == Align::Near ? from : align == Align::Far ? to : (from + to) / 2;
  };
  const Gdiplus::PointF at(
      static_cast<Gdiplus::REAL>(anchor(text.along, text.box.left, text.box.right) * k),
      static_cast<Gdiplus::REAL>(anchor(text.across, text.box.top, text.box.bottom) * k));
  const Gdiplus::GraphicsState state = graphics.Save();
  graphics.SetTransform(&turn);
  graphics.DrawString(wide.c_str(), static_cast<INT>(wide.size()), font.font.get(), at,
                      format.get(), &brush);
  graphics.Restore(state);
}

} // namespace trevallo::render::gdiplus
