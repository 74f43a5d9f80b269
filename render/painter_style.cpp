// Pens, brushes and fonts from the chart's looks, and lines snapped to the device's pixels.
#include <algorithm>
#include <cmath>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include "chart_painting.h"
#include "font_choice.h"

namespace trevallo::render::painting {

QColor ToColor(const Rgb &rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

QString ToText(const std::string &text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Fonts are given in points; the painter is scaled to points, so a font's size is taken back by
// the device's resolution (which Qt applies once more) to come out at `size` points.
QFont ToFont(const FontStyle &style, Layout &layout) {
  const FontChoice choice = ChooseFonts(style.family, [](const std::string &family) {
    return QFontDatabase::hasFamily(ToText(family));
  });
  if (!choice.substitution.empty() && std::find(layout.not_drawn.begin(), layout.not_drawn.end(),
                                                choice.substitution) == layout.not_drawn.end()) {
    layout.not_drawn.push_back(choice.substitution);
  }
  QFont font;
  QStringList families;
  for (const std::string &family : choice.families)
    families << ToText(family);
  font.setFamilies(families);
  font.setPointSizeF(std::max(1.0, style.size) * 72.0 / layout.dpi);
  font.setBold(style.bold);
  font.setItalic(style.italic);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QPen ToPen(const LineStyle &line) {
  if (!line.visible) return Qt::NoPen;
  QPen pen(ToColor(line.color));
  pen.setWidthF(std::max(0.25, line.width));
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  // DrawingML's preset dashes, in line widths: dash, then space.
  QList<qreal> pattern;
  switch (line.dash) {
  case Dash::Solid: break;
  case Dash::Dot:
  case Dash::SysDot: pattern = {1, 1}; break;
  case Dash::Dash: pattern = {4, 3}; break;
  case Dash::LongDash: pattern = {8, 3}; break;
  case Dash::DashDot: pattern = {4, 3, 1, 3}; break;
  case Dash::LongDashDot: pattern = {8, 3, 1, 3}; break;
  case Dash::LongDashDotDot: pattern = {8, 3, 1, 3, 1, 3}; break;
  case Dash::SysDash: pattern = {3, 1}; break;
  case Dash::SysDashDot: pattern = {3, 1, 1, 1}; break;
  case Dash::SysDashDotDot: pattern = {3, 1, 1, 1, 1, 1}; break;
  }
  if (!pattern.isEmpty()) pen.setDashPattern(pattern);
  return pen;
}

QPen CrispPen(const LineStyle &line, const Layout &layout) {
  QPen pen = ToPen(line);
  if (line.visible && layout.snap)
    pen.setWidthF(WholePixels(std::max(0.25, line.width) * layout.k) / layout.k);
  return pen;
}

QBrush ToBrush(const FillStyle &fill) {
  return fill.visible ? QBrush(ToColor(fill.color)) : QBrush(Qt::NoBrush);
}

// Text is measured on the device it is drawn on: fonts are sized by the device's resolution.
static QFontMetricsF Metrics(const Layout &layout, const QFont &font) {
  return layout.device ? QFontMetricsF(font, layout.device) : QFontMetricsF(font);
}
double LineHeight(const Layout &layout, const QFont &font) {
  return Metrics(layout, font).height();
}
double TextWidth(const Layout &layout, const QFont &font, const QString &text) {
  return Metrics(layout, font).horizontalAdvance(text);
}

static double Snap(double at, double origin, double width, const Layout &layout) {
  if (!layout.snap) return at;
  const double pixels = std::max(0.25, width) * layout.k;
  return (SnapToPixels(origin + at * layout.k, pixels) - origin) / layout.k;
}
double SnapX(const Layout &layout, double x, double width) {
  return Snap(x, layout.origin.x(), width, layout);
}
double SnapY(const Layout &layout, double y, double width) {
  return Snap(y, layout.origin.y(), width, layout);
}

void DrawText(QPainter &painter, const QRectF &box, int flags, const std::string &text,
              const QFont &font, const FontStyle &style) {
  painter.setFont(font);
  painter.setPen(ToColor(style.color));
  painter.drawText(box, flags, ToText(text));
}

} // namespace trevallo::render::painting
