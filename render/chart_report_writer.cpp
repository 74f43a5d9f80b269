#include "chart_report_writer.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <thread>

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "base/printf_number.h"
#include "chart_painter.h"
#include "pdf_join.h"
#include "staged_files.h"

namespace trevallo::render {

namespace {

const char *const kNoValue = "—";
constexpr int kResolution = 300; // dots per inch of the PDF's coordinates
constexpr double kMarginMm = 12;

std::string Fixed(double value, int decimals) {
  std::string text = PrintfNumber(value, 'f', decimals);
  if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-')
    text.erase(0, 1); // no "-0.00"
  return text;
}

QFont TableFont(double points, bool bold) {
  QFont font;
  font.setFamilies({"WenQuanYi Micro Hei", "DejaVu Sans"});
  font.setPointSizeF(points); // the painter is not scaled here: Qt converts points itself
  font.setBold(bold);
  return font;
}

} // namespace

const std::vector<std::string> &CharacteristicValueHeads() {
  static const std::vector<std::string> heads = {
      "测点", "测值个数", "最大值",   "最大值日期",   "最小值",   "最小值日期",
      "变幅", "平均值",   "首次测值", "首次测值日期", "末次测值", "末次测值日期"};
  return heads;
}

std::vector<std::string> CharacteristicValueRow(const CharacteristicValues &values) {
  const int d = values.decimals;
  auto value = [&](const std::optional<ValueAtDate> &v) {
    return v ? Fixed(v->value, d) : kNoValue;
  };
  auto date = [&](const std::optional<ValueAtDate> &v) {
    return v ? (v->date.empty() ? std::string(kNoValue) : v->date) : std::string(kNoValue);
  };
  return {values.point,
          std::to_string(values.count),
          value(values.maximum),
          date(values.maximum),
          value(values.minimum),
          date(values.minimum),
          values.range ? Fixed(*values.range, d) : kNoValue,
          values.mean ? Fixed(*values.mean, std::min(d + 1, 6)) : kNoValue,
          value(values.first),
          date(values.first),
          value(values.last),
          date(values.last)};
}

namespace {

// A writer set up as every part of the report is: A4 landscape, the margins, the document's title.
void SetUp(QPdfWriter &writer) {
  writer.setResolution(kResolution);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                   QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                   QPageLayout::Millimeter));
  writer.setTitle("过程线与测点特征值");
  writer.setCreator("Trevallo");
}

QRectF PageRect(const QPdfWriter &writer) { // inside the margins, device units
  return QRectF(0, 0, writer.width(), writer.height());
}

// Pages of charts[first, last), one chart a page; what was not drawn of each, by chart.
void DrawChartPages(QPdfWriter &writer, QPainter &painter, const std::vector<ReportChart> &charts,
                    std::size_t first, std::size_t last,
                    std::vector<std::vector<std::string>> &missing, bool &first_page) {
  const QRectF page = PageRect(writer);
  for (std::size_t i = first; i < last; ++i) {
    if (!first_page) writer.newPage();
    first_page = false;
    missing[i] = PaintChart(painter, page, charts[i].chart);
  }
}

void DrawTable(QPdfWriter &writer, QPainter &painter,
               const std::vector<CharacteristicValues> &points, bool first_page) {
  const QRectF page = PageRect(writer);
  // The table: a title, a head row repeated on every page, one row per point.
  const double dpi = kResolution;
  const double pt = dpi / 72.0; // device units per point
  const QFont title_font = TableFont(14, true);
  const QFont head_font = TableFont(8.5, true);
  const QFont cell_font = TableFont(8.5, false);
  const auto &heads = CharacteristicValueHeads();
  // Relative widths: names and dates wider than counts and values.
  const std::vector<double> weights = {1.5, 0.8, 1.0, 1.3, 1.0, 1.3, 0.9, 1.0, 1.0, 1.3, 1.0, 1.3};
  double weight_sum = 0;
  for (double w : weights)
    weight_sum += w;
  std::vector<double> widths;
  for (double w : weights)
    widths.push_back(page.width() * w / weight_sum);
  const double row_height = 18 * pt;
  std::size_t next = 0;
  do {
    if (!first_page) writer.newPage();
    first_page = false;
    double y = 0;
    painter.setPen(Qt::black);
    painter.setFont(title_font);
    const double title_height = QFontMetricsF(title_font, &writer).height();
    painter.drawText(QRectF(0, y, page.width(), title_height), Qt::AlignHCenter | Qt::AlignTop,
                     "测点特征值统计表");
    y += title_height + 8 * pt;
    auto draw_row = [&](const std::vector<std::string> &cells, const QFont &font, bool shaded) {
      double x = 0;
      for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
        const QRectF cell(x, y, widths[c], row_height);
        if (shaded) painter.fillRect(cell, QColor(0xE8, 0xEE, 0xF6));
        painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 0.5 * pt));
        painter.drawRect(cell);
        painter.setPen(Qt::black);
        painter.setFont(font);
        const int align = (c == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
        painter.drawText(cell.adjusted(3 * pt, 0, -3 * pt, 0), align,
                         QString::fromStdString(cells[c]));
        x += widths[c];
      }
      y += row_height;
    };
    draw_row(heads, head_font, true);
    while (next < points.size() && y + row_height <= page.height()) {
      draw_row(CharacteristicValueRow(points[next]), cell_font, false);
      ++next;
    }
  } while (next < points.size());
}

// The report as one writer draws it, page after page.
void WriteWhole(const std::vector<ReportChart> &charts,
                const std::vector<CharacteristicValues> &points, const std::string &path,
                std::vector<std::vector<std::string>> &missing) {
  QPdfWriter writer(QString::fromStdString(path));
  SetUp(writer);
  QPainter painter;
  if (!painter.begin(&writer)) throw OutputError(path, "无法写入文件 " + path);
  bool first_page = true;
  DrawChartPages(writer, painter, charts, 0, charts.size(), missing, first_page);
  DrawTable(writer, painter, points, first_page);
  if (!painter.end()) throw OutputError(path, "无法写入文件 " + path);
}

// A part of the report drawn in memory: charts[first, last), then the table when asked.
std::string DrawPart(const std::vector<ReportChart> &charts,
                     const std::vector<CharacteristicValues> *points, std::size_t first,
                     std::size_t last, std::vector<std::vector<std::string>> &missing) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    SetUp(writer);
    QPainter painter;
    if (!painter.begin(&writer)) throw PdfJoinError("no painter");
    bool first_page = true;
    DrawChartPages(writer, painter, charts, first, last, missing, first_page);
    if (points) DrawTable(writer, painter, *points, first_page);
    if (!painter.end()) throw PdfJoinError("not ended");
  }
  return bytes.toStdString();
}

// The report in parts drawn side by side, each by its own writer (Qt's PDF engine, like its
// raster one, paints from any thread onto a device of its own), joined; empty when a part could
// not be drawn in memory or the parts not joined (the report is then drawn whole).
std::string DrawInParts(const std::vector<ReportChart> &charts,
                        const std::vector<CharacteristicValues> &points,
                        std::vector<std::vector<std::string>> &missing) {
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t parts = std::min(cores, charts.size());
  std::vector<std::string> documents(parts + 1);
  std::vector<std::exception_ptr> failures(parts + 1);
  auto draw = [&](std::size_t part) {
    try {
      if (part == parts) {
        documents[part] = DrawPart(charts, &points, 0, 0, missing);
      } else {
        documents[part] = DrawPart(charts, nullptr, charts.size() * part / parts,
                                   charts.size() * (part + 1) / parts, missing);
      }
    } catch (...) {
      failures[part] = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> pool;
    for (std::size_t part = 1; part <= parts; ++part)
      pool.emplace_back(draw, part);
    draw(0);
  }
  try {
    for (const std::exception_ptr &failure : failures) {
      if (failure) std::rethrow_exception(failure); // the first in the pages' order
    }
    return JoinPdfDocuments(documents);
  } catch (const PdfJoinError &) {
    return {};
  }
}

} // namespace

std::vector<ChartNotDrawn> WriteChartReport(const std::vector<ReportChart> &charts,
                                            const std::vector<CharacteristicValues> &points,
                                            const std::string &path) {
  std::vector<std::vector<std::string>> missing(charts.size());
  const std::string joined = charts.size() > 1 ? DrawInParts(charts, points, missing) : "";
  if (joined.empty()) {
    WriteWhole(charts, points, path, missing);
  } else {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(joined.data(), static_cast<std::streamsize>(joined.size()));
    file.close();
    if (!file) throw OutputError(path, "无法写入文件 " + path);
  }
  std::vector<ChartNotDrawn> not_drawn;
  for (std::size_t i = 0; i < charts.size(); ++i) {
    if (!missing[i].empty()) not_drawn.push_back({charts[i].sheet_name, std::move(missing[i])});
  }
  return not_drawn;
}

} // namespace trevallo::render
