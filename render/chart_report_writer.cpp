#include "chart_report_writer.h"

#include <algorithm>
#include <cstddef>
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

#include "chart_painter.h"
#include "number_format_text.h"
#include "pdf_join.h"
#include "staged_files.h"

namespace trevallo::render {

namespace {

constexpr int kResolution = 300; // dots per inch of the PDF's coordinates
constexpr double kMarginMm = 12;

constexpr double kFootMm = 7;    // the page number's band at the foot of every page
constexpr double kCaptionMm = 9; // the caption's band under a chart

QFont TableFont(double points, bool bold) {
  QFont font;
  font.setFamilies({"WenQuanYi Micro Hei", "DejaVu Sans"});
  font.setPointSizeF(points); // the painter is not scaled here: Qt converts points itself
  font.setBold(bold);
  return font;
}

// A writer set up as every part of the report is: A4 landscape, the margins, the document's title.
void SetUp(QPdfWriter &writer) {
  writer.setResolution(kResolution);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                   QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                   QPageLayout::Millimeter));
  writer.setTitle("过程线与测点特征值");
  writer.setCreator("Trevallo");
}

QRectF PageRect(const QPdfWriter &writer) { // inside the margins and above the foot, device units
  const double foot = kFootMm / 25.4 * kResolution;
  return QRectF(0, 0, writer.width(), writer.height() - foot);
}

// Starts each page of one writer, numbered on from `number`, its number at its foot.
class Pager {
public:
  Pager(QPdfWriter &writer, QPainter &painter, int number)
      : writer_(writer), painter_(painter), number_(number) {}
  void NewPage() {
    if (!first_) writer_.newPage();
    first_ = false;
    const double foot = kFootMm / 25.4 * kResolution;
    painter_.setPen(Qt::black);
    painter_.setFont(TableFont(9, false));
    painter_.drawText(QRectF(0, writer_.height() - foot, writer_.width(), foot),
                      Qt::AlignHCenter | Qt::AlignBottom, QString::number(number_++));
  }

private:
  QPdfWriter &writer_;
  QPainter &painter_;
  int number_;
  bool first_ = true;
};

void DrawCover(QPdfWriter &writer, QPainter &painter, Pager &pager, const ReportPages &pages) {
  pager.NewPage();
  const QRectF page = PageRect(writer);
  const double pt = kResolution / 72.0;
  painter.setPen(Qt::black);
  const QFont title_font = TableFont(26, true);
  painter.setFont(title_font);
  double y = page.height() * 0.22;
  const double title_height = QFontMetricsF(title_font, &writer).height();
  painter.drawText(QRectF(0, y, page.width(), title_height), Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromStdString(pages.cover_title));
  y += title_height + 30 * pt;
  const QFont line_font = TableFont(14, false);
  painter.setFont(line_font);
  const double line = QFontMetricsF(line_font, &writer).height() * 1.6;
  const double left = page.width() * 0.32;
  for (const auto *lines : {&pages.cover_facts, &pages.cover_people}) {
    for (const auto &[name, value] : *lines) {
      painter.drawText(QRectF(left, y, page.width() - left, line), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromStdString(name + "：" + value));
      y += line;
    }
    y += line * 0.8;
  }
}

// Pages of charts[first, last), one chart a page with its caption; what was not drawn of each.
void DrawChartPages(QPdfWriter &writer, QPainter &painter, Pager &pager,
                    const std::vector<ReportChart> &charts, std::size_t first, std::size_t last,
                    std::vector<std::vector<std::string>> &missing) {
  const QRectF page = PageRect(writer);
  const double caption = kCaptionMm / 25.4 * kResolution;
  const QFont caption_font = TableFont(11, false);
  for (std::size_t i = first; i < last; ++i) {
    pager.NewPage();
    const QRectF chart(page.x(), page.y(), page.width(), page.height() - caption);
    missing[i] = PaintChart(painter, chart, charts[i].chart);
    painter.setPen(Qt::black);
    painter.setFont(caption_font);
    painter.drawText(QRectF(page.x(), chart.bottom(), page.width(), caption),
                     Qt::AlignHCenter | Qt::AlignVCenter,
                     QString::fromStdString(charts[i].caption));
  }
}

// The tables, one after another, a table's heads repeated on every page it runs over; a table
// that does not fit under another starts a page.
void DrawTables(QPdfWriter &writer, QPainter &painter, Pager &pager, const ReportPages &pages) {
  const QRectF page = PageRect(writer);
  const double pt = kResolution / 72.0; // device units per point
  const QFont heading_font = TableFont(14, true);
  const QFont title_font = TableFont(10, true);
  const QFont head_font = TableFont(8, true);
  const QFont cell_font = TableFont(8, false);
  const double row_height = 16 * pt;
  const double head_height = 2 * row_height; // heads with units take two lines
  const double title_height = QFontMetricsF(title_font, &writer).height() + 6 * pt;
  pager.NewPage();
  double y = 0;
  painter.setPen(Qt::black);
  painter.setFont(heading_font);
  const double heading_height = QFontMetricsF(heading_font, &writer).height();
  painter.drawText(QRectF(0, y, page.width(), heading_height), Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromStdString(pages.tables_heading));
  y += heading_height + 8 * pt;
  auto cell = [&](const QRectF &box, const std::string &text, const QFont &font, int align,
                  bool shaded) {
    if (shaded) painter.fillRect(box, QColor(0xE8, 0xEE, 0xF6));
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 0.5 * pt));
    painter.drawRect(box);
    painter.setPen(Qt::black);
    painter.setFont(font);
    painter.drawText(box.adjusted(3 * pt, 0, -3 * pt, 0),
                     align | Qt::AlignVCenter | Qt::TextWordWrap, QString::fromStdString(text));
  };
  for (const ReportTable &table : pages.tables) {
    const std::size_t columns = std::max<std::size_t>(1, table.heads.size());
    // The label column a little wider than the others.
    const double label_width = page.width() * 1.3 / (static_cast<double>(columns) + 0.3);
    const double width =
        (page.width() - label_width) / static_cast<double>(columns - 1 ? columns - 1 : 1);
    auto x_of = [&](std::size_t c) {
      return c == 0 ? 0.0 : label_width + width * static_cast<double>(c - 1);
    };
    auto width_of = [&](std::size_t c) { return c == 0 ? label_width : width; };
    auto draw_heads = [&] {
      for (std::size_t c = 0; c < table.heads.size(); ++c)
        cell(QRectF(x_of(c), y, width_of(c), head_height), table.heads[c], head_font,
             Qt::AlignHCenter, true);
      y += head_height;
    };
    if (y + title_height + head_height + row_height > page.height()) {
      pager.NewPage();
      y = 0;
    }
    painter.setPen(Qt::black);
    painter.setFont(title_font);
    painter.drawText(QRectF(0, y, page.width(), title_height), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(table.title));
    y += title_height;
    draw_heads();
    for (const ReportRow &row : table.rows) {
      if (y + row_height > page.height()) {
        pager.NewPage();
        y = 0;
        draw_heads();
      }
      cell(QRectF(0, y, label_width, row_height), row.label, cell_font, Qt::AlignLeft, false);
      if (!row.note.empty()) {
        cell(QRectF(label_width, y, page.width() - label_width, row_height), row.note, cell_font,
             Qt::AlignHCenter, false);
      }
      for (std::size_t c = 0; row.note.empty() && c < row.cells.size() && c + 1 < columns; ++c) {
        cell(QRectF(x_of(c + 1), y, width, row_height), row.cells[c].text, cell_font,
             row.cells[c].number ? Qt::AlignRight : Qt::AlignHCenter, false);
      }
      y += row_height;
    }
    y += row_height; // apart from the next table
  }
}

constexpr std::size_t kFiguresPerPage = 24; // lines of the list of figures on one page

std::size_t FigureListPages(const ReportPages &pages, const std::vector<ReportChart> &charts) {
  if (pages.figures_heading.empty() || charts.empty()) return 0;
  return (charts.size() + kFiguresPerPage - 1) / kFiguresPerPage;
}

// The pages before the charts: the cover, the list of figures.
int FrontPages(const ReportPages &pages, const std::vector<ReportChart> &charts) {
  return (pages.cover_title.empty() ? 0 : 1) + static_cast<int>(FigureListPages(pages, charts));
}

// The list of figures: each chart's caption and the page it is on, the page after the front's.
void DrawFigureList(QPdfWriter &writer, QPainter &painter, Pager &pager, const ReportPages &pages,
                    const std::vector<ReportChart> &charts) {
  const std::size_t count = FigureListPages(pages, charts);
  const QRectF page = PageRect(writer);
  const QFont heading_font = TableFont(14, true);
  const QFont line_font = TableFont(11, false);
  const double heading = QFontMetricsF(heading_font, &writer).height() * 2;
  const double line = (page.height() - heading) / static_cast<double>(kFiguresPerPage);
  const int first_chart_page = FrontPages(pages, charts) + 1;
  for (std::size_t p = 0; p < count; ++p) {
    pager.NewPage();
    painter.setPen(Qt::black);
    painter.setFont(heading_font);
    painter.drawText(QRectF(0, 0, page.width(), heading), Qt::AlignHCenter | Qt::AlignTop,
                     QString::fromStdString(pages.figures_heading));
    painter.setFont(line_font);
    for (std::size_t i = p * kFiguresPerPage;
         i < std::min(charts.size(), (p + 1) * kFiguresPerPage); ++i) {
      const QRectF box(0, heading + line * static_cast<double>(i - p * kFiguresPerPage),
                       page.width(), line);
      painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromStdString(charts[i].caption));
      painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(first_chart_page + static_cast<int>(i)));
    }
  }
}

// The cover, when there is one, and the list of figures, when asked.
void DrawFront(QPdfWriter &writer, QPainter &painter, Pager &pager, const ReportPages &pages,
               const std::vector<ReportChart> &charts) {
  if (!pages.cover_title.empty()) DrawCover(writer, painter, pager, pages);
  DrawFigureList(writer, painter, pager, pages, charts);
}

// The report as one writer draws it, page after page.
void WriteWhole(const std::vector<ReportChart> &charts, const ReportPages &pages,
                const std::string &path, std::vector<std::vector<std::string>> &missing) {
  QPdfWriter writer(QString::fromStdString(path));
  SetUp(writer);
  QPainter painter;
  if (!painter.begin(&writer)) throw OutputError(path, "无法写入文件 " + path);
  Pager pager(writer, painter, 1);
  DrawFront(writer, painter, pager, pages, charts);
  DrawChartPages(writer, painter, pager, charts, 0, charts.size(), missing);
  DrawTables(writer, painter, pager, pages);
  if (!painter.end()) throw OutputError(path, "无法写入文件 " + path);
}

// A part of the report drawn in memory: the cover and list of figures when asked, charts[first,
// last), then the tables when asked; its pages numbered from `number`.
std::string DrawPart(const std::vector<ReportChart> &charts, const ReportPages *cover,
                     const ReportPages *tables, std::size_t first, std::size_t last, int number,
                     std::vector<std::vector<std::string>> &missing) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    SetUp(writer);
    QPainter painter;
    if (!painter.begin(&writer)) throw PdfJoinError("no painter");
    Pager pager(writer, painter, number);
    if (cover) DrawFront(writer, painter, pager, *cover, charts);
    DrawChartPages(writer, painter, pager, charts, first, last, missing);
    if (tables) DrawTables(writer, painter, pager, *tables);
    if (!painter.end()) throw PdfJoinError("not ended");
  }
  return bytes.toStdString();
}

// The report in parts drawn side by side, each by its own writer (Qt's PDF engine, like its
// raster one, paints from any thread onto a device of its own), joined; empty when a part could
// not be drawn in memory or the parts not joined (the report is then drawn whole).
std::string DrawInParts(const std::vector<ReportChart> &charts, const ReportPages &pages,
                        std::vector<std::vector<std::string>> &missing) {
  const int covers = FrontPages(pages, charts);
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t parts = std::min(cores, charts.size());
  std::vector<std::string> documents(parts + 1);
  std::vector<std::exception_ptr> failures(parts + 1);
  auto draw = [&](std::size_t part) {
    try {
      if (part == parts) {
        documents[part] = DrawPart(charts, nullptr, &pages, 0, 0,
                                   covers + static_cast<int>(charts.size()) + 1, missing);
      } else {
        const std::size_t first = charts.size() * part / parts;
        documents[part] = DrawPart(charts, part == 0 && covers ? &pages : nullptr, nullptr, first,
                                   charts.size() * (part + 1) / parts,
                                   (part == 0 ? 1 : covers + static_cast<int>(first) + 1), missing);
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

std::string ReportDateText(double serial, const std::string &format, bool date1904) {
  return NumberFormatText(format, date1904).Format(serial);
}

std::vector<ChartNotDrawn> WriteChartReport(const std::vector<ReportChart> &charts,
                                            const ReportPages &pages, const std::string &path) {
  std::vector<std::vector<std::string>> missing(charts.size());
  const std::string joined = charts.size() > 1 ? DrawInParts(charts, pages, missing) : "";
  if (joined.empty()) {
    WriteWhole(charts, pages, path, missing);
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
