// The result's chart as the renderer draws it: the chart model the run left (workbook/chart),
// with the look the chart part states beyond the model's own terms (its `drawing` members), and
// the cells its series refer to. Where the chart states nothing, the spreadsheet programs'
// automatic look applies (Office's default theme).
#include "chart_drawing_from_result.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "hsl_color.h"
#include "render/number_format_text.h"
#include "workbook/cells.h"
#include "workbook/chart.h"
#include "workbook/workbook_file.h"

namespace trevallo::render {

namespace {

namespace chart = workbook::chart;
using workbook::Cell;
using workbook::ChartState;
using workbook::ResultWorkbook;

// ---- colours, lines, fills, fonts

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

// A stated colour in RGB: a theme colour by the default theme, a preset one white or black, and
// its luminance changes applied.
Rgb Resolve(const chart::StatedColor &stated) {
  using Kind = chart::StatedColor::Kind;
  Rgb rgb = stated.kind == Kind::Rgb      ? stated.rgb
            : stated.kind == Kind::Scheme ? SchemeColor(stated.name)
            : stated.name == "white"      ? Rgb{255, 255, 255}
                                          : Rgb{0, 0, 0};
  if (!stated.luminance_modulation && !stated.luminance_offset) return rgb;
  return WithLightness(rgb, stated.luminance_modulation.value_or(1.0),
                       stated.luminance_offset.value_or(0.0));
}

// The colour of a fill, line or text: the stated colour where it agrees with the model (a theme
// colour the model leaves unstated, an RGB one with its luminance changes), else the model's.
std::optional<Rgb> ColorOf(const std::optional<Rgb> &model,
                           const std::optional<chart::StatedColor> &stated) {
  using Kind = chart::StatedColor::Kind;
  if (stated &&
      (model ? stated->kind == Kind::Rgb && stated->rgb == *model : stated->kind != Kind::Rgb)) {
    return Resolve(*stated);
  }
  if (model) return *model;
  return std::nullopt;
}

Dash DashOf(chart::LineDash dash) {
  switch (dash) {
  case chart::LineDash::Solid: return Dash::Solid;
  case chart::LineDash::Dot: return Dash::Dot;
  case chart::LineDash::Dash: return Dash::Dash;
  case chart::LineDash::LongDash: return Dash::LongDash;
  case chart::LineDash::DashDot: return Dash::DashDot;
  case chart::LineDash::LongDashDot: return Dash::LongDashDot;
  case chart::LineDash::LongDashDotDot: return Dash::LongDashDotDot;
  case chart::LineDash::SystemDash: return Dash::SysDash;
  case chart::LineDash::SystemDot: return Dash::SysDot;
  case chart::LineDash::SystemDashDot: return Dash::SysDashDot;
  case chart::LineDash::SystemDashDotDot: return Dash::SysDashDotDot;
  }
  return Dash::Solid;
}

// A line over `fallback` (what the chart shows when the file says nothing).
LineStyle LineOf(const std::optional<chart::LineFormat> &line, LineStyle fallback) {
  if (!line) return fallback;
  if (line->width) fallback.width = *line->width;
  if (line->none) fallback.visible = false;
  if (line->color || line->drawing.solid_fill) {
    fallback.visible = true;
    if (auto color = ColorOf(line->color, line->drawing.color)) fallback.color = *color;
  }
  if (line->dash) fallback.dash = DashOf(*line->dash);
  return fallback;
}

FillStyle FillOf(const chart::ShapeFormat &format, FillStyle fallback,
                 std::vector<std::string> &not_drawn, const std::string &what) {
  const std::optional<chart::Fill> &fill = format.fill;
  if (fill && fill->kind == chart::FillKind::None) fallback.visible = false;
  const bool solid = fill && fill->kind == chart::FillKind::Solid;
  if (solid || format.drawing.solid_fill) {
    fallback.visible = true;
    const auto model = solid ? std::optional<Rgb>(fill->color) : std::nullopt;
    if (auto color = ColorOf(model, format.drawing.fill_color)) fallback.color = *color;
  }
  if (format.drawing.other_fill) not_drawn.push_back(what + "的渐变、图案或图片填充");
  return fallback;
}

// A typeface the chart names itself, not the theme's ("+mn-lt").
bool NamedTypeface(const std::optional<std::string> &face) {
  return face && !face->empty() && (*face)[0] != '+';
}

FontStyle FontOf(const std::optional<chart::Font> &font, FontStyle fallback) {
  if (!font) return fallback;
  if (font->size) fallback.size = *font->size;
  if (font->bold) fallback.bold = *font->bold;
  if (font->italic) fallback.italic = *font->italic;
  if (font->drawing.typeface)
    fallback.family = *font->drawing.typeface;
  else if (NamedTypeface(font->name))
    fallback.family = *font->name;
  if (auto color = ColorOf(font->color, font->drawing.color)) fallback.color = *color;
  return fallback;
}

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

void ApplyAxisState(AxisDrawing &axis, const workbook::AxisState &state) {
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
}

// A display unit's divisor and the name Chinese spreadsheets show beside the axis.
std::pair<double, std::string> DisplayUnitOf(const chart::DisplayUnits &units) {
  switch (units.unit) {
  case chart::DisplayUnit::Hundreds: return {1e2, "百"};
  case chart::DisplayUnit::Thousands: return {1e3, "千"};
  case chart::DisplayUnit::TenThousands: return {1e4, "万"};
  case chart::DisplayUnit::HundredThousands: return {1e5, "十万"};
  case chart::DisplayUnit::Millions: return {1e6, "百万"};
  case chart::DisplayUnit::TenMillions: return {1e7, "千万"};
  case chart::DisplayUnit::HundredMillions: return {1e8, "亿"};
  case chart::DisplayUnit::Billions: return {1e9, "十亿"};
  case chart::DisplayUnit::Trillions: return {1e12, "兆"};
  case chart::DisplayUnit::Custom: break;
  }
  return {units.custom > 0 ? units.custom : 1, GeneralNumberText(units.custom)};
}

// The scale the model states beyond the run's: direction, logarithm, minor unit, display unit.
void ApplyAxisScale(AxisDrawing &axis, const chart::Axis &model) {
  axis.reversed = model.reversed;
  if (model.log_base && *model.log_base >= 2 && *model.log_base <= 1000)
    axis.log_base = model.log_base;
  if (model.minor_unit && *model.minor_unit > 0) axis.minor_unit = model.minor_unit;
  if (model.display_units) {
    const auto [divisor, label] = DisplayUnitOf(*model.display_units);
    axis.display_unit = divisor;
    if (model.display_units->label) axis.display_unit_label = label;
  }
}

TickMark TickMarkOf(chart::TickMark mark) {
  switch (mark) {
  case chart::TickMark::None: return TickMark::None;
  case chart::TickMark::Inside: return TickMark::Inside;
  case chart::TickMark::Cross: return TickMark::Cross;
  case chart::TickMark::Outside: return TickMark::Outside;
  }
  return TickMark::Outside;
}

TickLabelPosition TickLabelsOf(chart::TickLabelPosition position) {
  switch (position) {
  case chart::TickLabelPosition::None: return TickLabelPosition::None;
  case chart::TickLabelPosition::Low: return TickLabelPosition::Low;
  case chart::TickLabelPosition::High: return TickLabelPosition::High;
  case chart::TickLabelPosition::NextTo: return TickLabelPosition::NextToAxis;
  }
  return TickLabelPosition::NextToAxis;
}

// An axis title reads bottom to top when turned a quarter against the clock (the default of a
// vertical axis) or set in vertical text read upwards.
bool TitleRotated(const std::optional<chart::Title> &title, bool vertical) {
  const double rotation = title && title->rotation ? *title->rotation : vertical ? -90 : 0;
  return rotation == -90 || rotation == 270 ||
         (title && title->drawing.text_direction == "vert270");
}

void ApplyAxisLook(AxisDrawing &axis, const chart::Axis *model, const FontStyle &base,
                   bool vertical, const std::string &name, std::vector<std::string> &not_drawn) {
  if (!model) return;
  const LineStyle automatic_line{true, {0x86, 0x86, 0x86}, 0.75, Dash::Solid};
  axis.line = LineOf(model->format.line, automatic_line);
  if (model->major_gridlines)
    axis.major_gridlines = LineOf(model->major_gridlines->line, automatic_line);
  if (model->minor_gridlines)
    axis.minor_gridlines = LineOf(model->minor_gridlines->line, automatic_line);
  if (model->number_format && !model->number_format->code.empty())
    axis.number_format = model->number_format->code;
  if (model->major_tick_mark) axis.major_tick_mark = TickMarkOf(*model->major_tick_mark);
  if (model->minor_tick_mark) axis.minor_tick_mark = TickMarkOf(*model->minor_tick_mark);
  if (model->tick_label_position) axis.tick_labels = TickLabelsOf(*model->tick_label_position);
  axis.tick_font = FontOf(model->tick_font, base);
  if (const auto rotation = model->tick_label_rotation;
      rotation && *rotation != -1000) { // -1000°: DrawingML's "not rotated"
    axis.tick_label_rotation = std::clamp(*rotation, -90.0, 90.0);
  }
  axis.tick_label_skip = std::max(1, model->drawing.tick_label_skip.value_or(1));
  axis.tick_mark_skip = std::max(1, model->drawing.tick_mark_skip.value_or(1));
  ApplyAxisScale(axis, *model);
  FontStyle title_font = base;
  title_font.bold = true;
  axis.title.font = FontOf(model->title ? model->title->font : std::nullopt, title_font);
  axis.title_rotated = TitleRotated(model->title, vertical);
  if (model->title && model->title->drawing.manual_layout)
    not_drawn.push_back(name + "标题的手动位置");
}

MarkerShape MarkerShapeOf(chart::MarkerSymbol symbol) {
  switch (symbol) {
  case chart::MarkerSymbol::None: return MarkerShape::None;
  case chart::MarkerSymbol::Square: return MarkerShape::Square;
  case chart::MarkerSymbol::Diamond: return MarkerShape::Diamond;
  case chart::MarkerSymbol::Triangle: return MarkerShape::Triangle;
  case chart::MarkerSymbol::X: return MarkerShape::X;
  case chart::MarkerSymbol::Star: return MarkerShape::Star;
  case chart::MarkerSymbol::Dot: return MarkerShape::Dot;
  case chart::MarkerSymbol::Dash: return MarkerShape::Dash;
  case chart::MarkerSymbol::Circle: return MarkerShape::Circle;
  case chart::MarkerSymbol::Plus: return MarkerShape::Plus;
  case chart::MarkerSymbol::Automatic: return MarkerShape::Diamond;
  }
  return MarkerShape::Diamond;
}

// Excel's automatic markers, by the series' index.
MarkerShape AutomaticMarker(std::size_t index) {
  static const MarkerShape shapes[] = {
      MarkerShape::Diamond, MarkerShape::Square, MarkerShape::Triangle, MarkerShape::X,
      MarkerShape::Star,    MarkerShape::Circle, MarkerShape::Plus};
  return shapes[index % 7];
}

// The shape a series' marker states, or nullopt when it states none (the group decides): a
// picture marker is not drawn, a symbol the model does not know is drawn as a diamond.
std::optional<MarkerShape> StatedMarker(const std::optional<chart::Marker> &marker) {
  if (!marker) return std::nullopt;
  if (marker->symbol) return MarkerShapeOf(*marker->symbol);
  if (marker->drawing.symbol.empty()) return std::nullopt;
  return marker->drawing.symbol == "picture" ? MarkerShape::None : MarkerShape::Diamond;
}

const char *ChartTypeName(const chart::ChartGroup &group) {
  switch (group.type) {
  case chart::ChartType::Bar: return "柱形图或条形图";
  case chart::ChartType::Area: return "面积图";
  case chart::ChartType::Pie: return "饼图";
  case chart::ChartType::Doughnut: return "圆环图";
  case chart::ChartType::Radar: return "雷达图";
  case chart::ChartType::Bubble: return "气泡图";
  default: break;
  }
  static const std::map<std::string_view, const char *, std::less<>> names = {
      {"bar3DChart", "三维柱形图"},     {"area3DChart", "三维面积图"},
      {"line3DChart", "三维折线图"},    {"pie3DChart", "三维饼图"},
      {"stockChart", "股价图"},         {"surfaceChart", "曲面图"},
      {"surface3DChart", "三维曲面图"}, {"ofPieChart", "复合饼图"}};
  auto it = names.find(group.drawing.element);
  return it == names.end() ? "未知类型的图表" : it->second;
}

void NoteSeriesNotDrawn(const chart::Series &series, std::vector<std::string> &not_drawn) {
  if (series.drawing.trendline) not_drawn.push_back("趋势线");
  if (series.drawing.error_bars) not_drawn.push_back("误差线");
  if (series.drawing.point_formats) not_drawn.push_back("单个数据点的格式");
  if (series.drawing.data_labels && !series.drawing.values_shown)
    not_drawn.push_back("数据标签（类别名称或系列名称）");
}

// The series' line and markers: its own where it states them, else Excel's automatic ones for
// its index.
void ApplySeriesLook(SeriesDrawing &drawing, const chart::ChartGroup &group,
                     const chart::Series &series, std::size_t index) {
  const bool scatter = group.type == chart::ChartType::Scatter;
  const bool group_markers = scatter || group.show_markers.value_or(true);
  const auto style = group.scatter_style.value_or(chart::ScatterStyle::Marker);
  const bool scatter_without_line =
      scatter && (style == chart::ScatterStyle::Marker || style == chart::ScatterStyle::None);
  const Rgb automatic = AccentColor(index);
  if (group.type == chart::ChartType::Bar || group.type == chart::ChartType::Area) {
    // Columns and areas: filled in the series' colour, no border unless stated.
    std::vector<std::string> ignored;
    drawing.fill = FillOf(series.format, FillStyle{true, automatic}, ignored, "");
    drawing.line = LineOf(series.format.line, LineStyle{false, automatic, 0.75, Dash::Solid});
    return;
  }
  drawing.line =
      LineOf(series.format.line, LineStyle{!scatter_without_line, automatic, 2.25, Dash::Solid});
  const std::optional<MarkerShape> stated = StatedMarker(series.marker);
  const bool shown = stated ? series.marker->symbol != chart::MarkerSymbol::None : group_markers;
  if (!shown) return;
  drawing.marker.shape = stated ? *stated : AutomaticMarker(index);
  drawing.marker.size = series.marker && series.marker->size ? *series.marker->size : 5;
  const chart::ShapeFormat format = series.marker ? series.marker->format : chart::ShapeFormat{};
  const Rgb color = drawing.line.visible ? drawing.line.color : automatic;
  std::vector<std::string> ignored;
  drawing.marker.fill = FillOf(format, FillStyle{true, color}, ignored, "");
  drawing.marker.line = LineOf(format.line, LineStyle{true, color, 0.75, Dash::Solid});
}

// The series' points from its cells: on a category axis at 1, 2, 3, … with the categories'
// texts as the axis' labels, else at its X values (or 1, 2, 3, … without any).
void ReadPoints(SeriesDrawing &drawing, AxisKind x_kind, const workbook::Document &document,
                const chart::Series &series, std::vector<std::string> &category_labels) {
  if (series.values.empty()) return;
  const bool date1904 = document.dates == workbook::DateSystem::Date1904;
  const auto values = ReferencedCells(document, series.values.formula);
  const auto categories = ReferencedCells(document, series.categories.formula);
  const std::size_t count = std::max(values.size(), categories.size());
  for (std::size_t i = 0; i < count; ++i) {
    const Cell *value = i < values.size() ? values[i] : nullptr;
    const Cell *category = i < categories.size() ? categories[i] : nullptr;
    PlotPoint point;
    if (x_kind == AxisKind::Category) {
      point.x = static_cast<double>(i + 1);
      if (category_labels.size() <= i) category_labels.resize(i + 1);
      if (category_labels[i].empty()) category_labels[i] = TextOf(category, date1904, "yyyy-mm-dd");
    } else if (series.categories.empty()) {
      point.x = static_cast<double>(i + 1);
    } else {
      const auto x = NumberOf(category);
      if (!x) continue; // a date axis or scatter X without a number: the point has no place
      point.x = *x;
    }
    // Blank, text and error cells are not plotted: the point breaks the line.
    point.y = NumberOf(value);
    drawing.points.push_back(point);
  }
}

Stacking StackingOf(const std::optional<chart::Grouping> &grouping) {
  switch (grouping.value_or(chart::Grouping::Standard)) {
  case chart::Grouping::Standard: return Stacking::Standard;
  case chart::Grouping::Clustered: return Stacking::Clustered;
  case chart::Grouping::Stacked: return Stacking::Stacked;
  case chart::Grouping::PercentStacked: return Stacking::PercentStacked;
  }
  return Stacking::Standard;
}

// What the series is drawn as: its group's type and stacking, its smoothing, its value labels.
void ApplySeriesKind(SeriesDrawing &drawing, const chart::ChartGroup &group,
                     const chart::Series &series, const FontStyle &base) {
  drawing.kind = group.type == chart::ChartType::Bar    ? PlotKind::Column
                 : group.type == chart::ChartType::Area ? PlotKind::Area
                                                        : PlotKind::Line;
  drawing.stacking =
      group.type == chart::ChartType::Scatter ? Stacking::Standard : StackingOf(group.grouping);
  drawing.smooth = drawing.kind == PlotKind::Line && series.smooth.value_or(false);
  drawing.labels.values = series.drawing.values_shown;
  if (!series.drawing.label_format.empty())
    drawing.labels.number_format = series.drawing.label_format;
  drawing.labels.font = FontOf(series.drawing.label_font, base);
}

void ReadSeries(ChartDrawing &drawing, const workbook::Document &document,
                const chart::ChartGroup &group, bool secondary, const FontStyle &base,
                std::vector<std::string> &category_labels) {
  for (std::size_t position = 0; position < group.series.size(); ++position) {
    const chart::Series &series = group.series[position];
    SeriesDrawing result;
    result.name = series.name;
    if (!series.name_reference.empty()) {
      const auto cells = ReferencedCells(document, series.name_reference);
      if (!cells.empty())
        result.name =
            TextOf(cells.front(), document.dates == workbook::DateSystem::Date1904, "yyyy-mm-dd");
    }
    ApplySeriesLook(result, group, series,
                    series.index.value_or(static_cast<std::uint32_t>(drawing.series.size())));
    ApplySeriesKind(result, group, series, base);
    result.secondary = secondary;
    NoteSeriesNotDrawn(series, drawing.not_drawn);
    ReadPoints(result, drawing.x_axis.kind, document, series, category_labels);
    drawing.series.push_back(std::move(result));
  }
}

// The chart area, the plot area and the chart's default text.
FontStyle ApplyAreas(ChartDrawing &drawing, const chart::ChartModel &model) {
  std::vector<std::string> &not_drawn = drawing.not_drawn;
  drawing.chart_fill =
      FillOf(model.chart_area, FillStyle{true, {255, 255, 255}}, not_drawn, "图表区");
  drawing.chart_border =
      LineOf(model.chart_area.line, LineStyle{true, {0x86, 0x86, 0x86}, 0.75, Dash::Solid});
  drawing.plot_fill =
      FillOf(model.plot_area, FillStyle{false, {255, 255, 255}}, not_drawn, "绘图区");
  drawing.plot_border =
      LineOf(model.plot_area.line, LineStyle{false, {0x86, 0x86, 0x86}, 0.75, Dash::Solid});
  if (model.rounded_corners.value_or(false)) not_drawn.push_back("图表区的圆角");
  if (model.drawing.plot_area_manual_layout) not_drawn.push_back("绘图区的手动位置");
  if (model.drawing.data_table) not_drawn.push_back("模拟运算表");
  FontStyle base;
  base.size = 10;
  return FontOf(model.text_font, base);
}

void ApplyTitleAndLegend(ChartDrawing &drawing, const chart::ChartModel &model,
                         const FontStyle &base) {
  if (model.title) {
    drawing.title.text = model.title->text;
    FontStyle title_font = base;
    title_font.size = base.size * 1.8;
    title_font.bold = true;
    drawing.title.font = FontOf(model.title->font, title_font);
    if (model.title->drawing.manual_layout) drawing.not_drawn.push_back("图表标题的手动位置");
  }
  drawing.legend = model.legend.has_value();
  if (!model.legend) return;
  const auto position = model.legend->position.value_or(chart::LegendPosition::Right);
  drawing.legend_position = position == chart::LegendPosition::Bottom     ? LegendPosition::Bottom
                            : position == chart::LegendPosition::Top      ? LegendPosition::Top
                            : position == chart::LegendPosition::Left     ? LegendPosition::Left
                            : position == chart::LegendPosition::TopRight ? LegendPosition::TopRight
                                                                          : LegendPosition::Right;
  drawing.legend_font = FontOf(model.legend->font, base);
  if (model.legend->drawing.entries_formatted) drawing.not_drawn.push_back("图例项的单独设置");
}

// The secondary value axis: its scale and look as the model states them, on the right.
void ApplySecondaryAxis(ChartDrawing &drawing, const chart::ChartModel &model,
                        const FontStyle &base) {
  const chart::ConstAxisPair pair = chart::AxesOf(model, chart::AxisGroup::Secondary);
  const chart::ConstAxisPair primary = chart::AxesOf(model, chart::AxisGroup::Primary);
  if (!pair.value || pair.value == primary.value) return;
  if (pair.category && pair.category != primary.category && !pair.category->deleted)
    drawing.not_drawn.push_back("次分类轴（按主分类轴绘制）");
  AxisDrawing &axis = drawing.secondary_y_axis;
  axis.visible = !pair.value->deleted;
  axis.minimum = pair.value->minimum;
  axis.maximum = pair.value->maximum;
  axis.major_unit = pair.value->major_unit;
  if (pair.value->title) axis.title.text = pair.value->title->text;
  ApplyAxisLook(axis, pair.value, base, true, "次 Y 轴", drawing.not_drawn);
  // Its series are drawn against it even when it is hidden.
  if (!axis.visible) {
    axis.visible = true;
    axis.line.visible = false;
    axis.tick_labels = TickLabelPosition::None;
    axis.major_tick_mark = axis.minor_tick_mark = TickMark::None;
    axis.major_gridlines.visible = axis.minor_gridlines.visible = false;
    axis.title.text.clear();
  }
}

// The axes: the first group's pair (its X axis first), their scale and crossing as the run's
// state has them, their look from the model.
void ApplyAxes(ChartDrawing &drawing, const chart::ChartModel &model, const ChartState &state,
               const FontStyle &base) {
  const chart::ChartGroup *first = model.groups.empty() ? nullptr : &model.groups.front();
  const bool scatter = first && first->type == chart::ChartType::Scatter;
  drawing.x_axis.kind = scatter                         ? AxisKind::Value
                        : state.category_axis.date_axis ? AxisKind::Date
                                                        : AxisKind::Category;
  const chart::Axis *x = nullptr, *y = nullptr;
  if (first && first->axis_ids.size() >= 2) {
    x = model.AxisById(first->axis_ids[0]);
    y = model.AxisById(first->axis_ids[1]);
  }
  ApplyAxisState(drawing.x_axis, state.category_axis);
  ApplyAxisState(drawing.y_axis, state.value_axis);
  // Bars lying down have their categories up the side and their values along the bottom.
  const bool lying = first && first->type == chart::ChartType::Bar &&
                     first->bar_direction == chart::BarDirection::Bar;
  ApplyAxisLook(drawing.x_axis, x, base, lying, "X 轴", drawing.not_drawn);
  ApplyAxisLook(drawing.y_axis, y, base, !lying, "Y 轴", drawing.not_drawn);
  // A value axis cross between its categories' marks or on them (c:crossBetween).
  if (y && y->cross_between == chart::CrossBetween::MidCategory)
    drawing.x_axis.between_categories = false;
  ApplySecondaryAxis(drawing, model, base);
}

// A date axis whose labels follow their cells (or state no format of their own) shows the dates
// as the first date cell of the first series shows them, as the spreadsheet applications do:
// never as day serials.
void ApplyCellDateFormat(ChartDrawing &drawing, const workbook::Document &document,
                         const chart::ChartModel &model) {
  if (drawing.x_axis.kind != AxisKind::Date || model.groups.empty()) return;
  const chart::ChartGroup &first = model.groups.front();
  const chart::Axis *x = first.axis_ids.empty() ? nullptr : model.AxisById(first.axis_ids[0]);
  if (x && x->number_format && !x->number_format->source_linked &&
      x->number_format->code != "General")
    return;
  for (std::size_t k = 0; k < model.SeriesCount(); ++k) {
    for (const Cell *cell : ReferencedCells(document, model.SeriesAt(k).categories.formula)) {
      if (cell && cell->is_date) {
        drawing.x_axis.number_format = DateFormatOf(document, cell);
        return;
      }
    }
  }
}

bool Drawable(const chart::ChartGroup &group) {
  switch (group.type) {
  case chart::ChartType::Line:
  case chart::ChartType::Scatter:
  case chart::ChartType::Area: return true;
  case chart::ChartType::Bar: return group.drawing.element == "barChart";
  default: return false;
  }
}

// The groups of line, scatter, column and area charts are drawn, those on other axes than the
// first group's on the secondary value axis; other types are named.
void ApplyGroups(ChartDrawing &drawing, const workbook::Document &document,
                 const chart::ChartModel &model, const FontStyle &base) {
  std::vector<std::string> &not_drawn = drawing.not_drawn;
  std::vector<std::string> category_labels;
  const std::vector<std::uint32_t> primary =
      model.groups.empty() ? std::vector<std::uint32_t>{} : model.groups.front().axis_ids;
  for (const chart::ChartGroup &group : model.groups) {
    if (!Drawable(group)) {
      not_drawn.push_back(std::string("图表类型：") + ChartTypeName(group));
      continue;
    }
    if (group.type == chart::ChartType::Bar) {
      if (group.bar_direction == chart::BarDirection::Bar) drawing.horizontal_bars = true;
      if (group.gap_width) drawing.gap_width = *group.gap_width;
      if (group.overlap) drawing.overlap = *group.overlap;
    }
    if (group.drawing.lines_or_bars) not_drawn.push_back("垂直线、高低点连线或涨跌柱线");
    const bool secondary = group.axis_ids != primary && drawing.secondary_y_axis.visible;
    ReadSeries(drawing, document, group, secondary, base, category_labels);
  }
  // A percent stack's axis shows fractions of the whole: as percentages unless it says otherwise.
  const bool percent = std::any_of(drawing.series.begin(), drawing.series.end(), [](auto &s) {
    return s.stacking == Stacking::PercentStacked && !s.secondary;
  });
  if (percent && drawing.y_axis.number_format == "General") drawing.y_axis.number_format = "0%";
  drawing.x_axis.category_labels = std::move(category_labels);
}

// Blank cells as the chart says to show them: a gap in the line (as read), zero, or spanned.
void ApplyBlanks(ChartDrawing &drawing, const std::string &blanks) {
  if (blanks != "zero" && blanks != "span") return;
  for (SeriesDrawing &series : drawing.series) {
    // Stacks and columns keep every category's place: a blank there is a zero.
    if (blanks == "span" && series.kind != PlotKind::Line) continue;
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
  const chart::ChartModel &model = sheet->chart.Model();
  const FontStyle base = ApplyAreas(drawing, model);
  ApplyTitleAndLegend(drawing, model, base);
  ApplyAxes(drawing, model, workbook::ChartStateOf(model), base);
  ApplyGroups(drawing, document, model, base);
  ApplyCellDateFormat(drawing, document, model);
  ApplyBlanks(drawing, model.drawing.blanks_as);
  std::vector<std::string> &not_drawn = drawing.not_drawn;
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
