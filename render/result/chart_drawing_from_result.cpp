// Today the result's chart is read from two sources: the engine's ChartState (series references,
// title, axes' scale and crossing) and, for the template's look that the engine does not model
// (lines, markers, fills, fonts, number formats, tick marks), the chart part's XML itself.
#include "chart_drawing_from_result.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include <QColor>
#include <pugixml.hpp>

#include "render/number_format_text.h"
#include "workbook/document/document.h"
#include "workbook/embedded/chart_state.h"
#include "workbook/model/cell_reference.h"

namespace trevallo::render {

namespace {

using workbook::Cell;
using workbook::ChartState;
using workbook::ResultWorkbook;

// ---- XML helpers (names without their prefixes, as the chart part may spell them otherwise)

std::string_view Local(const pugi::xml_node &node) {
  std::string_view name = node.name();
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node Child(const pugi::xml_node &parent, std::string_view local) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && Local(child) == local) return child;
  }
  return {};
}

std::vector<pugi::xml_node> Children(const pugi::xml_node &parent, std::string_view local) {
  std::vector<pugi::xml_node> found;
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && Local(child) == local) found.push_back(child);
  }
  return found;
}

std::optional<std::string> Val(const pugi::xml_node &parent, std::string_view local) {
  const pugi::xml_node child = Child(parent, local);
  if (!child) return std::nullopt;
  return std::string(child.attribute("val").as_string());
}

bool Flag(const pugi::xml_node &parent, std::string_view local, bool when_missing) {
  const pugi::xml_node child = Child(parent, local);
  if (!child) return when_missing;
  const std::string val = child.attribute("val").as_string("1");
  return val == "1" || val == "true";
}

// ---- colours, lines, fills, fonts (DrawingML)

// Scheme colours as Office's default theme gives them (the result's own theme part is not read).
Rgb SchemeColor(std::string_view name) {
  static const std::map<std::string_view, Rgb, std::less<>> colors = {
      {"tx1", {0, 0, 0}},
      {"dk1", {0, 0, 0}},
      {"bg1", {255, 255, 255}},
      {"lt1", {255, 255, 255}},
      {"tx2", {0x1F, 0x49, 0x7D}},
      {"dk2", {0x1F, 0x49, 0x7D}},
      {"bg2", {0xEE, 0xEC, 0xE1}},
      {"lt2", {0xEE, 0xEC, 0xE1}},
      {"accent1", {0x4F, 0x81, 0xBD}},
      {"accent2", {0xC0, 0x50, 0x4D}},
      {"accent3", {0x9B, 0xBB, 0x59}},
      {"accent4", {0x80, 0x64, 0xA2}},
      {"accent5", {0x4B, 0xAC, 0xC6}},
      {"accent6", {0xF7, 0x96, 0x46}}};
  auto it = colors.find(name);
  return it == colors.end() ? Rgb{0, 0, 0} : it->second;
}

Rgb AccentColor(std::size_t index) {
  static const char *const accents[] = {"accent1", "accent2", "accent3",
                                        "accent4", "accent5", "accent6"};
  return SchemeColor(accents[index % 6]);
}

std::optional<Rgb> ParseHex(std::string_view hex) {
  if (hex.size() != 6) return std::nullopt;
  const unsigned long value = std::strtoul(std::string(hex).c_str(), nullptr, 16);
  return Rgb{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
             static_cast<std::uint8_t>(value)};
}

// The colour element inside a fill (a:srgbClr, a:schemeClr, a:sysClr, a:prstClr), with its
// luminance changes (lumMod, lumOff) applied.
std::optional<Rgb> ColorOf(const pugi::xml_node &fill) {
  for (pugi::xml_node c = fill.first_child(); c; c = c.next_sibling()) {
    std::optional<Rgb> rgb;
    const std::string_view kind = Local(c);
    if (kind == "srgbClr")
      rgb = ParseHex(c.attribute("val").as_string());
    else if (kind == "schemeClr")
      rgb = SchemeColor(c.attribute("val").as_string());
    else if (kind == "sysClr")
      rgb = ParseHex(c.attribute("lastClr").as_string("000000"));
    else if (kind == "prstClr")
      rgb = std::string_view(c.attribute("val").as_string()) == "white" ? Rgb{255, 255, 255}
                                                                        : Rgb{0, 0, 0};
    else
      continue;
    if (!rgb) return std::nullopt;
    const pugi::xml_node mod = Child(c, "lumMod"), off = Child(c, "lumOff");
    if (mod || off) {
      QColor color(rgb->red, rgb->green, rgb->blue);
      float h, s, l;
      color.getHslF(&h, &s, &l);
      l = static_cast<float>(l * (mod ? mod.attribute("val").as_double(100000) / 100000 : 1.0) +
                             (off ? off.attribute("val").as_double(0) / 100000 : 0.0));
      color = QColor::fromHslF(h, s, std::clamp(l, 0.0f, 1.0f));
      rgb = Rgb{static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                static_cast<std::uint8_t>(color.blue())};
    }
    return rgb;
  }
  return std::nullopt;
}

Dash DashOf(std::string_view name) {
  static const std::map<std::string_view, Dash, std::less<>> dashes = {
      {"solid", Dash::Solid},
      {"dot", Dash::Dot},
      {"dash", Dash::Dash},
      {"lgDash", Dash::LongDash},
      {"dashDot", Dash::DashDot},
      {"lgDashDot", Dash::LongDashDot},
      {"lgDashDotDot", Dash::LongDashDotDot},
      {"sysDash", Dash::SysDash},
      {"sysDot", Dash::SysDot},
      {"sysDashDot", Dash::SysDashDot},
      {"sysDashDotDot", Dash::SysDashDotDot}};
  auto it = dashes.find(name);
  return it == dashes.end() ? Dash::Solid : it->second;
}

// A line from an a:ln element over `fallback` (what the chart shows when the file says nothing).
LineStyle LineOf(const pugi::xml_node &ln, LineStyle fallback) {
  if (!ln) return fallback;
  if (ln.attribute("w")) fallback.width = ln.attribute("w").as_double() / 12700.0;
  if (Child(ln, "noFill")) fallback.visible = false;
  if (const pugi::xml_node fill = Child(ln, "solidFill")) {
    fallback.visible = true;
    if (auto color = ColorOf(fill)) fallback.color = *color;
  }
  if (const pugi::xml_node dash = Child(ln, "prstDash"))
    fallback.dash = DashOf(dash.attribute("val").as_string());
  return fallback;
}

FillStyle FillOf(const pugi::xml_node &sp_pr, FillStyle fallback,
                 std::vector<std::string> &not_drawn, const std::string &what) {
  if (!sp_pr) return fallback;
  if (Child(sp_pr, "noFill")) fallback.visible = false;
  if (const pugi::xml_node fill = Child(sp_pr, "solidFill")) {
    fallback.visible = true;
    if (auto color = ColorOf(fill)) fallback.color = *color;
  }
  if (Child(sp_pr, "gradFill") || Child(sp_pr, "pattFill") || Child(sp_pr, "blipFill")) {
    not_drawn.push_back(what + "的渐变、图案或图片填充");
  }
  return fallback;
}

// The font of a text body (c:txPr or c:rich): its first paragraph's default run properties, then
// its first run's own.
FontStyle FontOf(const pugi::xml_node &body, FontStyle fallback) {
  if (!body) return fallback;
  const pugi::xml_node paragraph = Child(body, "p");
  auto apply = [&](const pugi::xml_node &properties) {
    if (!properties) return;
    if (properties.attribute("sz")) fallback.size = properties.attribute("sz").as_double() / 100.0;
    if (properties.attribute("b")) fallback.bold = properties.attribute("b").as_bool();
    if (properties.attribute("i")) fallback.italic = properties.attribute("i").as_bool();
    for (const char *script : {"latin", "ea"}) {
      const std::string face = Child(properties, script).attribute("typeface").as_string();
      if (!face.empty() && face[0] != '+') {
        fallback.family = face;
        break;
      }
    }
    if (const pugi::xml_node fill = Child(properties, "solidFill")) {
      if (auto color = ColorOf(fill)) fallback.color = *color;
    }
  };
  apply(Child(Child(paragraph, "pPr"), "defRPr"));
  apply(Child(Child(paragraph, "r"), "rPr"));
  return fallback;
}

pugi::xml_node TitleBody(const pugi::xml_node &title) { return Child(Child(title, "tx"), "rich"); }

// ---- cells

struct SheetArea {
  std::string sheet;
  workbook::CellArea area;
};

// "'EX1'!$A$2:$A$8000" → the sheet and area; nullopt for anything else (several areas, names).
std::optional<SheetArea> ParseReference(std::string reference) {
  if (!reference.empty() && reference[0] == '=') reference.erase(0, 1);
  const auto bang = reference.rfind('!');
  if (bang == std::string::npos) return std::nullopt;
  std::string sheet = reference.substr(0, bang);
  if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') {
    std::string unquoted;
    for (std::size_t i = 1; i + 1 < sheet.size(); ++i) {
      unquoted += sheet[i];
      if (sheet[i] == '\'' && sheet[i + 1] == '\'') ++i;
    }
    sheet = unquoted;
  }
  try {
    return SheetArea{sheet, workbook::ParseA1Area(reference.substr(bang + 1))};
  } catch (const std::invalid_argument &) {
    return std::nullopt;
  }
}

// The cells of an area in row-major order (null for an empty cell), up to the last row that holds
// anything in its columns: a whole-column or generous reference costs only the used rows.
std::vector<const Cell *> AreaCells(const workbook::Worksheet &sheet,
                                    const workbook::CellArea &area) {
  std::vector<const Cell *> cells;
  const std::int64_t last_used = sheet.LastRowOf(area.first_column, area.last_column);
  if (last_used < static_cast<std::int64_t>(area.first_row)) return cells;
  const std::uint32_t last_row =
      std::min<std::uint32_t>(area.last_row, static_cast<std::uint32_t>(last_used));
  const std::size_t columns = area.last_column - area.first_column + 1;
  cells.assign((last_row - area.first_row + 1) * columns, nullptr);
  sheet.ForEachIn(
      area.first_row, last_row, area.first_column, area.last_column, [&](const Cell &cell) {
        cells[(cell.row - area.first_row) * columns + (cell.column - area.first_column)] = &cell;
      });
  return cells;
}

std::vector<const Cell *> ReferencedCells(const workbook::Document &document,
                                          const std::string &reference) {
  const auto target = ParseReference(reference);
  if (!target) return {};
  const auto sheet = document.SheetNamed(target->sheet);
  const workbook::Worksheet *worksheet = sheet ? sheet->worksheet() : nullptr;
  if (!worksheet) return {};
  return AreaCells(*worksheet, target->area);
}

std::optional<double> NumberOf(const Cell *cell) {
  if (!cell) return std::nullopt;
  if (const double *number = std::get_if<double>(&cell->value)) {
    if (std::isfinite(*number)) return *number;
  }
  return std::nullopt;
}

std::string TextOf(const Cell *cell, bool date1904, const std::string &date_format) {
  if (!cell) return "";
  if (const double *number = std::get_if<double>(&cell->value)) {
    return cell->is_date ? NumberFormatText(date_format, date1904).Format(*number)
                         : GeneralNumberText(*number);
  }
  if (const auto *text = std::get_if<workbook::CellText>(&cell->value)) return text->str();
  if (const bool *logical = std::get_if<bool>(&cell->value)) return *logical ? "TRUE" : "FALSE";
  if (const auto *error = std::get_if<workbook::CellError>(&cell->value))
    return workbook::CellErrorText(*error);
  return "";
}

// The number format a date cell of a legacy workbook kept; a package's cells keep no codes, and
// their dates are shown in the ISO order Chinese readers write them.
std::string DateFormatOf(const workbook::Document &document, const Cell *cell) {
  if (cell) {
    for (const auto &entry : document.sheets) {
      const workbook::Worksheet *worksheet = entry->worksheet();
      if (!worksheet || worksheet->number_formats.empty()) continue;
      const auto &cells = worksheet->cells;
      if (cells.empty() || cell < &cells.front() || cell > &cells.back()) continue;
      const std::string &code =
          worksheet->number_formats[static_cast<std::size_t>(cell - &cells.front())];
      if (!code.empty() &&
          NumberFormatText(code, document.dates == workbook::DateSystem::Date1904).is_date())
        return code;
    }
  }
  return "yyyy-mm-dd";
}

// ---- axes

std::optional<TimeUnit> TimeUnitOf(std::optional<int> unit) {
  if (!unit) return std::nullopt;
  switch (*unit) {
  case 0: return TimeUnit::Days;
  case 1: return TimeUnit::Months;
  case 2: return TimeUnit::Years;
  }
  return std::nullopt;
}

void ApplyAxisState(AxisDrawing &axis, const workbook::AxisState &state, const std::string &name,
                    std::vector<std::string> &not_drawn) {
  axis.visible = state.present;
  axis.minimum = state.minimum;
  axis.maximum = state.maximum;
  axis.major_unit = state.major_unit;
  axis.major_time_unit = TimeUnitOf(state.major_time_unit);
  axis.base_time_unit = TimeUnitOf(state.base_time_unit);
  if (state.crosses_at) {
    axis.crosses = Crossing::At;
    axis.crosses_at = *state.crosses_at;
  } else if (state.crosses == "min") {
    axis.crosses = Crossing::Minimum;
  } else if (state.crosses == "max") {
    axis.crosses = Crossing::Maximum;
  } else {
    axis.crosses = Crossing::AutoZero;
  }
  axis.title.text = state.title;
  if (state.reverse_order) not_drawn.push_back(name + "的逆序刻度");
  if (state.log_scale) not_drawn.push_back(name + "的对数刻度");
  if (!state.display_unit.empty()) not_drawn.push_back(name + "的显示单位");
}

void ApplyAxisLook(AxisDrawing &axis, const pugi::xml_node &element, const FontStyle &base,
                   bool vertical, const std::string &name, std::vector<std::string> &not_drawn) {
  if (!element) return;
  const LineStyle automatic_line{true, {0x86, 0x86, 0x86}, 0.75, Dash::Solid};
  axis.line = LineOf(Child(Child(element, "spPr"), "ln"), automatic_line);
  if (const pugi::xml_node grid = Child(element, "majorGridlines")) {
    axis.major_gridlines = LineOf(Child(Child(grid, "spPr"), "ln"), automatic_line);
  }
  if (Child(element, "minorGridlines")) not_drawn.push_back(name + "的次要网格线");
  if (const pugi::xml_node format = Child(element, "numFmt")) {
    const std::string code = format.attribute("formatCode").as_string();
    if (!code.empty()) axis.number_format = code;
  }
  if (auto mark = Val(element, "majorTickMark")) {
    axis.major_tick_mark = *mark == "none"    ? TickMark::None
                           : *mark == "in"    ? TickMark::Inside
                           : *mark == "cross" ? TickMark::Cross
                                              : TickMark::Outside;
  }
  if (auto mark = Val(element, "minorTickMark"); mark && *mark != "none")
    not_drawn.push_back(name + "的次要刻度线");
  if (auto position = Val(element, "tickLblPos")) {
    axis.tick_labels = *position == "none"   ? TickLabelPosition::None
                       : *position == "low"  ? TickLabelPosition::Low
                       : *position == "high" ? TickLabelPosition::High
                                             : TickLabelPosition::NextToAxis;
  }
  const pugi::xml_node tx_pr = Child(element, "txPr");
  axis.tick_font = FontOf(tx_pr, base);
  if (const int rotation = Child(tx_pr, "bodyPr").attribute("rot").as_int(0);
      rotation != 0 && rotation != -60000000) {
    not_drawn.push_back(name + "刻度标签的旋转");
  }
  const pugi::xml_node title = Child(element, "title");
  FontStyle title_font = base;
  title_font.bold = true;
  axis.title.font = FontOf(TitleBody(title), title_font);
  const pugi::xml_node body = Child(TitleBody(title), "bodyPr");
  const int rotation = body.attribute("rot").as_int(vertical ? -5400000 : 0);
  axis.title_rotated = rotation == -5400000 || rotation == 16200000 ||
                       std::string_view(body.attribute("vert").as_string()) == "vert270";
  if (Child(title, "layout") && Child(Child(title, "layout"), "manualLayout"))
    not_drawn.push_back(name + "标题的手动位置");
}

MarkerShape MarkerShapeOf(std::string_view symbol) {
  static const std::map<std::string_view, MarkerShape, std::less<>> shapes = {
      {"none", MarkerShape::None},
      {"square", MarkerShape::Square},
      {"diamond", MarkerShape::Diamond},
      {"triangle", MarkerShape::Triangle},
      {"x", MarkerShape::X},
      {"star", MarkerShape::Star},
      {"dot", MarkerShape::Dot},
      {"dash", MarkerShape::Dash},
      {"circle", MarkerShape::Circle},
      {"plus", MarkerShape::Plus},
      {"picture", MarkerShape::None},
      {"auto", MarkerShape::Diamond}};
  auto it = shapes.find(symbol);
  return it == shapes.end() ? MarkerShape::Diamond : it->second;
}

// Excel's automatic markers, by the series' index.
MarkerShape AutomaticMarker(std::size_t index) {
  static const MarkerShape shapes[] = {
      MarkerShape::Diamond, MarkerShape::Square, MarkerShape::Triangle, MarkerShape::X,
      MarkerShape::Star,    MarkerShape::Circle, MarkerShape::Plus};
  return shapes[index % 7];
}

const char *ChartTypeName(std::string_view group) {
  static const std::map<std::string_view, const char *, std::less<>> names = {
      {"barChart", "柱形图或条形图"},   {"bar3DChart", "三维柱形图"},  {"areaChart", "面积图"},
      {"area3DChart", "三维面积图"},    {"line3DChart", "三维折线图"}, {"pieChart", "饼图"},
      {"pie3DChart", "三维饼图"},       {"doughnutChart", "圆环图"},   {"radarChart", "雷达图"},
      {"bubbleChart", "气泡图"},        {"stockChart", "股价图"},      {"surfaceChart", "曲面图"},
      {"surface3DChart", "三维曲面图"}, {"ofPieChart", "复合饼图"}};
  auto it = names.find(group);
  return it == names.end() ? "未知类型的图表" : it->second;
}

void ReadSeries(ChartDrawing &drawing, const workbook::Document &document,
                const pugi::xml_node &group, const std::vector<workbook::SeriesState> &states,
                std::size_t &state_index, std::vector<std::string> &category_labels) {
  const bool scatter = Local(group) == "scatterChart";
  const bool group_markers = scatter ? true : Flag(group, "marker", true);
  const std::string scatter_style = Val(group, "scatterStyle").value_or("marker");
  std::string blanks = "gap";
  for (const pugi::xml_node &xml : Children(group, "ser")) {
    if (state_index >= states.size()) break;
    const workbook::SeriesState &state = states[state_index++];
    const std::size_t index = static_cast<std::size_t>(
        Child(xml, "idx").attribute("val").as_int(static_cast<int>(state_index - 1)));
    SeriesDrawing series;
    series.name = state.name;
    if (!state.name_reference.empty()) {
      const auto cells = ReferencedCells(document, state.name_reference);
      if (!cells.empty())
        series.name =
            TextOf(cells.front(), document.dates == workbook::DateSystem::Date1904, "yyyy-mm-dd");
    }
    const Rgb automatic = AccentColor(index);
    const pugi::xml_node sp_pr = Child(xml, "spPr");
    const bool scatter_without_line =
        scatter && (scatter_style == "marker" || scatter_style == "none");
    series.line =
        LineOf(Child(sp_pr, "ln"), LineStyle{!scatter_without_line, automatic, 2.25, Dash::Solid});
    const pugi::xml_node marker = Child(xml, "marker");
    const std::optional<std::string> symbol = Val(marker, "symbol");
    const bool shown = symbol ? *symbol != "none" : group_markers;
    if (shown) {
      series.marker.shape = symbol ? MarkerShapeOf(*symbol) : AutomaticMarker(index);
      series.marker.size = Child(marker, "size").attribute("val").as_double(5);
      const pugi::xml_node marker_sp = Child(marker, "spPr");
      std::vector<std::string> ignored;
      series.marker.fill =
          FillOf(marker_sp, FillStyle{true, series.line.visible ? series.line.color : automatic},
                 ignored, "");
      series.marker.line = LineOf(
          Child(marker_sp, "ln"),
          LineStyle{true, series.line.visible ? series.line.color : automatic, 0.75, Dash::Solid});
    }
    if (Flag(xml, "smooth", false)) drawing.not_drawn.push_back("平滑线（按折线绘制）");
    if (Child(xml, "trendline")) drawing.not_drawn.push_back("趋势线");
    if (Child(xml, "errBars")) drawing.not_drawn.push_back("误差线");
    if (Child(xml, "dPt")) drawing.not_drawn.push_back("单个数据点的格式");
    if (const pugi::xml_node labels = Child(xml, "dLbls");
        labels && (Flag(labels, "showVal", false) || Flag(labels, "showCatName", false) ||
                   Flag(labels, "showSerName", false))) {
      drawing.not_drawn.push_back("数据标签");
    }

    const bool date1904 = document.dates == workbook::DateSystem::Date1904;
    const auto values = ReferencedCells(document, state.values);
    const auto categories = ReferencedCells(document, state.categories);
    const std::size_t count = std::max(values.size(), categories.size());
    for (std::size_t i = 0; i < count && !state.values.empty(); ++i) {
      const Cell *value = i < values.size() ? values[i] : nullptr;
      const Cell *category = i < categories.size() ? categories[i] : nullptr;
      PlotPoint point;
      if (drawing.x_axis.kind == AxisKind::Category) {
        point.x = static_cast<double>(i + 1);
        if (category_labels.size() <= i) category_labels.resize(i + 1);
        if (category_labels[i].empty())
          category_labels[i] = TextOf(category, date1904, "yyyy-mm-dd");
      } else if (state.categories.empty()) {
        point.x = static_cast<double>(i + 1);
      } else {
        const auto x = NumberOf(category);
        if (!x) continue; // a date axis or scatter X without a number: the point has no place
        point.x = *x;
      }
      // Blank, text and error cells are not plotted: the point breaks the line.
      point.y = NumberOf(value);
      series.points.push_back(point);
    }
    drawing.series.push_back(std::move(series));
  }
  (void)blanks;
}

} // namespace

std::vector<std::string> ChartSheetNames(const ResultWorkbook &result) {
  std::vector<std::string> names;
  for (const workbook::ResultSheet &sheet : result.Sheets()) {
    if (sheet.kind == workbook::SheetKind::Chart) names.push_back(sheet.name);
  }
  return names;
}

ChartDrawing ChartDrawingFromResult(const ResultWorkbook &result, const std::string &chart_sheet) {
  const workbook::Document &document = result.document();
  const auto entry = document.SheetNamed(chart_sheet);
  if (!entry || entry->kind() != workbook::SheetKind::Chart) {
    throw std::out_of_range("no chart sheet named " + chart_sheet);
  }
  ChartDrawing drawing;
  drawing.date1904 = document.dates == workbook::DateSystem::Date1904;
  const workbook::ChartSheet *sheet = entry->chart_sheet();
  if (!sheet) {
    drawing.not_drawn.push_back("无法读取的图表"); // a damaged legacy chart, or no chart part
    return drawing;
  }
  const ChartState state = workbook::ChartStateOf(sheet->chart.Model());
  pugi::xml_document xml;
  const std::string text = sheet->chart.ToXml();
  if (!xml.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8)) {
    drawing.not_drawn.push_back("图表");
    return drawing;
  }
  const pugi::xml_node space = xml.document_element();
  const pugi::xml_node chart = Child(space, "chart");
  const pugi::xml_node plot_area = Child(chart, "plotArea");
  std::vector<std::string> &not_drawn = drawing.not_drawn;

  FontStyle base;
  base.size = 10;
  base = FontOf(Child(space, "txPr"), base);

  // Chart area and plot area.
  drawing.chart_fill =
      FillOf(Child(space, "spPr"), FillStyle{true, {255, 255, 255}}, not_drawn, "图表区");
  drawing.chart_border = LineOf(Child(Child(space, "spPr"), "ln"),
                                LineStyle{true, {0x86, 0x86, 0x86}, 0.75, Dash::Solid});
  drawing.plot_fill =
      FillOf(Child(plot_area, "spPr"), FillStyle{false, {255, 255, 255}}, not_drawn, "绘图区");
  drawing.plot_border = LineOf(Child(Child(plot_area, "spPr"), "ln"),
                               LineStyle{false, {0x86, 0x86, 0x86}, 0.75, Dash::Solid});
  if (Flag(space, "roundedCorners", false)) not_drawn.push_back("图表区的圆角");
  if (Child(Child(plot_area, "layout"), "manualLayout")) not_drawn.push_back("绘图区的手动位置");

  // Title.
  const pugi::xml_node title = Child(chart, "title");
  if (title || !state.title.empty()) {
    drawing.title.text = state.title;
    FontStyle title_font = base;
    title_font.size = base.size * 1.8;
    title_font.bold = true;
    drawing.title.font = FontOf(TitleBody(title), title_font);
    if (Child(Child(title, "layout"), "manualLayout")) not_drawn.push_back("图表标题的手动位置");
  }

  // Legend.
  drawing.legend = state.has_legend;
  if (const pugi::xml_node legend = Child(chart, "legend")) {
    const std::string position = Val(legend, "legendPos").value_or("r");
    drawing.legend_position = position == "b"   ? LegendPosition::Bottom
                              : position == "t" ? LegendPosition::Top
                              : position == "l" ? LegendPosition::Left
                                                : LegendPosition::Right;
    drawing.legend_font = FontOf(Child(legend, "txPr"), base);
    if (Child(legend, "legendEntry")) not_drawn.push_back("图例项的单独设置");
  }

  // Chart groups: line and scatter charts are drawn; other types are named.
  const std::vector<pugi::xml_node> groups = [&] {
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node child = plot_area.first_child(); child; child = child.next_sibling()) {
      const std::string_view name = Local(child);
      if (name.size() > 5 && name.substr(name.size() - 5) == "Chart") found.push_back(child);
    }
    return found;
  }();
  std::size_t state_index = 0;
  std::vector<std::string> category_labels;
  const pugi::xml_node first_group = groups.empty() ? pugi::xml_node() : groups.front();
  const bool scatter = first_group && Local(first_group) == "scatterChart";
  drawing.x_axis.kind = scatter                         ? AxisKind::Value
                        : state.category_axis.date_axis ? AxisKind::Date
                                                        : AxisKind::Category;

  // Axes: the first group's pair, found through its c:axId.
  std::vector<std::string> axis_ids;
  for (const pugi::xml_node &id : Children(first_group, "axId"))
    axis_ids.push_back(id.attribute("val").as_string());
  pugi::xml_node x_element, y_element;
  for (pugi::xml_node child = plot_area.first_child(); child; child = child.next_sibling()) {
    const std::string_view name = Local(child);
    if (name != "catAx" && name != "dateAx" && name != "valAx" && name != "serAx") continue;
    const std::string id = Child(child, "axId").attribute("val").as_string();
    if (axis_ids.size() >= 2 && id == axis_ids[0]) x_element = child;
    if (axis_ids.size() >= 2 && id == axis_ids[1]) y_element = child;
  }
  ApplyAxisState(drawing.x_axis, state.category_axis, "X 轴", not_drawn);
  ApplyAxisState(drawing.y_axis, state.value_axis, "Y 轴", not_drawn);
  ApplyAxisLook(drawing.x_axis, x_element, base, false, "X 轴", not_drawn);
  ApplyAxisLook(drawing.y_axis, y_element, base, true, "Y 轴", not_drawn);
  if (Val(y_element, "crossBetween").value_or("between") == "between" &&
      drawing.x_axis.kind == AxisKind::Date) {
    // The spreadsheet programs put a date axis' points on their dates either way (the between
    // setting shifts them by half a base unit at most); the renderer draws them on their dates.
  }

  for (std::size_t g = 0; g < groups.size(); ++g) {
    const std::string_view name = Local(groups[g]);
    const bool drawable = name == "lineChart" || name == "scatterChart";
    if (g > 0) {
      not_drawn.push_back(std::string("第二组图表（") +
                          (drawable ? "次坐标轴上的系列" : ChartTypeName(name)) + "）");
      break;
    }
    if (!drawable) {
      not_drawn.push_back(std::string("图表类型：") + ChartTypeName(name));
      break;
    }
    if (auto grouping = Val(groups[g], "grouping"); grouping && *grouping != "standard") {
      not_drawn.push_back("堆积折线（按普通折线绘制）");
    }
    if (Child(groups[g], "dropLines") || Child(groups[g], "hiLowLines") ||
        Child(groups[g], "upDownBars")) {
      not_drawn.push_back("垂直线、高低点连线或涨跌柱线");
    }
    ReadSeries(drawing, document, groups[g], state.series, state_index, category_labels);
  }
  drawing.x_axis.category_labels = std::move(category_labels);

  const std::string blanks = Val(chart, "dispBlanksAs").value_or("gap");
  if (blanks == "zero" || blanks == "span") {
    for (SeriesDrawing &series : drawing.series) {
      std::vector<PlotPoint> kept;
      for (const PlotPoint &point : series.points) {
        if (point.y)
          kept.push_back(point);
        else if (blanks == "zero")
          kept.push_back({point.x, 0.0});
      }
      series.points = std::move(kept);
    }
  }
  if (Child(plot_area, "dTable")) not_drawn.push_back("模拟运算表");
  std::sort(not_drawn.begin(), not_drawn.end());
  not_drawn.erase(std::unique(not_drawn.begin(), not_drawn.end()), not_drawn.end());
  return drawing;
}

PointReadings PointReadingsFromResult(const ResultWorkbook &result,
                                      const std::string &chart_sheet) {
  const workbook::Document &document = result.document();
  const ChartState state = result.Chart(chart_sheet);
  PointReadings point;
  const bool date1904 = document.dates == workbook::DateSystem::Date1904;
  for (const workbook::SeriesState &series : state.series) {
    const auto reference = ParseReference(series.values);
    if (series.values.empty() || !reference) continue;
    point.point = reference->sheet;
    const auto values = ReferencedCells(document, series.values);
    const auto dates = ReferencedCells(document, series.categories);
    const std::size_t count = std::max(values.size(), dates.size());
    for (std::size_t i = 0; i < count; ++i) {
      const Cell *value = i < values.size() ? values[i] : nullptr;
      const Cell *date = i < dates.size() ? dates[i] : nullptr;
      if (!value && !date) continue;
      point.readings.push_back(
          {TextOf(date, date1904, DateFormatOf(document, date)), NumberOf(value)});
    }
    break;
  }
  return point;
}

} // namespace trevallo::render
