#include "workbook/biff/legacy_chart_model.h"

namespace trevallo::workbook {

namespace {

Rgb RgbOf(const Rgb &rgb) { return rgb; }

// Excel's line weights in points.
double WidthOf(legacy::LineWeight weight) {
  switch (weight) {
  case legacy::LineWeight::Hairline: return 0.25;
  case legacy::LineWeight::Narrow: return 1;
  case legacy::LineWeight::Medium: return 2;
  case legacy::LineWeight::Wide: return 3;
  }
  return 1;
}

chart::LineFormat LineOf(const legacy::Line &line) {
  chart::LineFormat format;
  if (line.pattern == legacy::LinePattern::None) {
    format.none = true;
    return format;
  }
  format.color = RgbOf(line.colour);
  format.width = WidthOf(line.weight);
  switch (line.pattern) {
  case legacy::LinePattern::Dash: format.dash = chart::LineDash::Dash; break;
  case legacy::LinePattern::Dot: format.dash = chart::LineDash::SystemDot; break;
  case legacy::LinePattern::DashDot: format.dash = chart::LineDash::DashDot; break;
  case legacy::LinePattern::DashDotDot: format.dash = chart::LineDash::SystemDashDotDot; break;
  default: format.dash = chart::LineDash::Solid; break;
  }
  return format;
}

std::optional<chart::LineFormat> LineOf(const std::optional<legacy::Line> &line) {
  if (!line) return std::nullopt;
  return LineOf(*line);
}

std::optional<chart::Fill> FillOf(const std::optional<legacy::Fill> &fill) {
  if (!fill) return std::nullopt;
  chart::Fill format;
  format.kind = fill->none ? chart::FillKind::None : chart::FillKind::Solid;
  format.color = RgbOf(fill->colour);
  return format;
}

chart::ShapeFormat ShapeOf(const legacy::Frame &frame) {
  return chart::ShapeFormat{FillOf(frame.fill), LineOf(frame.line)};
}

// The text's own colour goes over its font's.
std::optional<chart::Font> FontOf(const legacy::TextLook &look) {
  if (!look.font && !look.colour) return std::nullopt;
  chart::Font font;
  if (look.font) {
    font.name = look.font->name;
    font.size = look.font->size_points;
    font.bold = look.font->bold;
    font.italic = look.font->italic;
    if (look.font->colour) font.color = RgbOf(*look.font->colour);
  }
  if (look.colour) font.color = RgbOf(*look.colour);
  return font;
}

// BIFF turns texts counter-clockwise, the model clockwise.
std::optional<double> RotationOf(const legacy::TextLook &look) {
  if (look.rotation == 0) return std::nullopt;
  return -static_cast<double>(look.rotation);
}

chart::Title TitleOf(const legacy::Title &title) {
  chart::Title out;
  out.text = title.text;
  out.font = FontOf(title.look);
  out.rotation = RotationOf(title.look);
  out.overlay = false;
  return out;
}

chart::MarkerSymbol SymbolOf(legacy::MarkerSymbol symbol) {
  switch (symbol) {
  case legacy::MarkerSymbol::None: return chart::MarkerSymbol::None;
  case legacy::MarkerSymbol::Square: return chart::MarkerSymbol::Square;
  case legacy::MarkerSymbol::Diamond: return chart::MarkerSymbol::Diamond;
  case legacy::MarkerSymbol::Triangle: return chart::MarkerSymbol::Triangle;
  case legacy::MarkerSymbol::X: return chart::MarkerSymbol::X;
  case legacy::MarkerSymbol::Star: return chart::MarkerSymbol::Star;
  case legacy::MarkerSymbol::Dash: return chart::MarkerSymbol::Dash;
  case legacy::MarkerSymbol::Circle: return chart::MarkerSymbol::Circle;
  case legacy::MarkerSymbol::Plus: return chart::MarkerSymbol::Plus;
  }
  return chart::MarkerSymbol::None;
}

chart::Marker MarkerOf(const legacy::Marker &marker) {
  chart::Marker out;
  out.symbol = SymbolOf(marker.symbol);
  if (marker.symbol == legacy::MarkerSymbol::None) return out;
  out.size = static_cast<int>(marker.size_points + 0.5);
  out.format.fill = marker.fill ? chart::Fill{chart::FillKind::Solid, RgbOf(*marker.fill), 0}
                                : chart::Fill{chart::FillKind::None, {}, 0};
  chart::LineFormat border;
  if (marker.border) {
    border.color = RgbOf(*marker.border);
    border.width = 0.75;
  } else {
    border.none = true;
  }
  out.format.line = border;
  return out;
}

chart::Series SeriesOf(const legacy::Chart &legacy) {
  const legacy::SeriesFormat &format = legacy.first_series;
  chart::Series series;
  series.index = 0;
  series.order = 0;
  // Lines and scatter lines have no fill; a filled kind's outline is its line.
  const bool lines =
      legacy.kind == legacy::ChartKind::Line || legacy.kind == legacy::ChartKind::Scatter;
  if (!lines) series.format.fill = FillOf(format.fill);
  series.format.line = LineOf(format.line);
  if (lines) {
    if (format.marker) series.marker = MarkerOf(*format.marker);
    series.smooth = format.smooth;
  }
  return series;
}

chart::Grouping GroupingOf(legacy::Grouping grouping, bool bars) {
  switch (grouping) {
  case legacy::Grouping::Stacked: return chart::Grouping::Stacked;
  case legacy::Grouping::PercentStacked: return chart::Grouping::PercentStacked;
  case legacy::Grouping::Standard: break;
  }
  return bars ? chart::Grouping::Clustered : chart::Grouping::Standard;
}

chart::ChartGroup GroupOf(const legacy::Chart &legacy) {
  chart::ChartGroup group;
  group.vary_colors = legacy.vary_colours;
  switch (legacy.kind) {
  case legacy::ChartKind::Line:
    group.type = chart::ChartType::Line;
    group.grouping = GroupingOf(legacy.grouping, false);
    // Without a marker format of its own, a BIFF line shows the automatic markers.
    group.show_markers = true;
    break;
  case legacy::ChartKind::Area:
    group.type = chart::ChartType::Area;
    group.grouping = GroupingOf(legacy.grouping, false);
    break;
  case legacy::ChartKind::Column:
  case legacy::ChartKind::Bar:
    group.type = chart::ChartType::Bar;
    group.bar_direction = legacy.kind == legacy::ChartKind::Bar ? chart::BarDirection::Bar
                                                                : chart::BarDirection::Column;
    group.grouping = GroupingOf(legacy.grouping, true);
    group.gap_width = legacy.gap_width;
    group.overlap = legacy.grouping == legacy::Grouping::Standard ? legacy.overlap : 100;
    break;
  case legacy::ChartKind::Scatter: {
    group.type = chart::ChartType::Scatter;
    const auto &line = legacy.first_series.line;
    const auto &marker = legacy.first_series.marker;
    const bool lines = !line || line->pattern != legacy::LinePattern::None;
    const bool markers = !marker || marker->symbol != legacy::MarkerSymbol::None;
    group.scatter_style = lines && markers ? chart::ScatterStyle::LineMarker
                          : lines          ? chart::ScatterStyle::Line
                                           : chart::ScatterStyle::Marker;
    break;
  }
  case legacy::ChartKind::Pie:
    group.type = chart::ChartType::Pie;
    group.vary_colors = true;
    break;
  }
  group.series.push_back(SeriesOf(legacy));
  if (legacy.kind != legacy::ChartKind::Pie) {
    group.axis_ids = {kLegacyCategoryAxisId, kLegacyValueAxisId};
  }
  return group;
}

chart::TickMark TickOf(legacy::TickMark mark) {
  switch (mark) {
  case legacy::TickMark::None: return chart::TickMark::None;
  case legacy::TickMark::Inside: return chart::TickMark::Inside;
  case legacy::TickMark::Outside: return chart::TickMark::Outside;
  case legacy::TickMark::Cross: return chart::TickMark::Cross;
  }
  return chart::TickMark::Outside;
}

chart::TickLabelPosition LabelsOf(legacy::TickLabelPosition position) {
  switch (position) {
  case legacy::TickLabelPosition::None: return chart::TickLabelPosition::None;
  case legacy::TickLabelPosition::Low: return chart::TickLabelPosition::Low;
  case legacy::TickLabelPosition::High: return chart::TickLabelPosition::High;
  case legacy::TickLabelPosition::NextTo: return chart::TickLabelPosition::NextTo;
  }
  return chart::TickLabelPosition::NextTo;
}

chart::Axis AxisOf(const legacy::Axis &legacy, chart::AxisKind kind, std::uint32_t id,
                   std::uint32_t cross_id, chart::AxisPosition position) {
  chart::Axis axis;
  axis.id = id;
  axis.kind = kind;
  axis.position = position;
  axis.cross_axis_id = cross_id;
  axis.deleted = !legacy.present;
  if (kind != chart::AxisKind::Value) axis.automatic_kind = true;
  if (kind == chart::AxisKind::Value) {
    if (legacy.logarithmic) axis.log_base = 10;
    axis.reversed = legacy.reversed;
  }
  if (!legacy.number_format.empty()) {
    axis.number_format = chart::NumberFormat{legacy.number_format, false};
  }
  axis.major_tick_mark = TickOf(legacy.major_tick);
  axis.minor_tick_mark = TickOf(legacy.minor_tick);
  axis.tick_label_position = LabelsOf(legacy.labels);
  if (legacy.major_gridlines)
    axis.major_gridlines = chart::Gridlines{LineOf(legacy.major_gridline_format)};
  if (legacy.minor_gridlines)
    axis.minor_gridlines = chart::Gridlines{LineOf(legacy.minor_gridline_format)};
  if (legacy.title) axis.title = TitleOf(*legacy.title);
  if (legacy.axis_line_hidden) {
    chart::LineFormat none;
    none.none = true;
    axis.format.line = none;
  } else {
    axis.format.line = LineOf(legacy.axis_line);
  }
  axis.tick_font = FontOf(legacy.label_look);
  axis.tick_label_rotation = RotationOf(legacy.label_look);
  return axis;
}

chart::LegendPosition LegendOf(legacy::LegendPosition position) {
  switch (position) {
  case legacy::LegendPosition::Bottom: return chart::LegendPosition::Bottom;
  case legacy::LegendPosition::Corner: return chart::LegendPosition::TopRight;
  case legacy::LegendPosition::Top: return chart::LegendPosition::Top;
  case legacy::LegendPosition::Right: return chart::LegendPosition::Right;
  case legacy::LegendPosition::Left: return chart::LegendPosition::Left;
  }
  return chart::LegendPosition::Right;
}

} // namespace

chart::ChartModel ChartModelOf(const legacy::Chart &legacy) {
  chart::ChartModel model;
  model.rounded_corners = false;
  if (legacy.title) {
    model.title = TitleOf(*legacy.title);
    model.auto_title_deleted = false;
  } else {
    model.auto_title_deleted = true;
  }
  model.groups.push_back(GroupOf(legacy));
  if (legacy.kind != legacy::ChartKind::Pie) {
    const bool bars = legacy.kind == legacy::ChartKind::Bar;
    const chart::AxisKind category_kind =
        legacy.kind == legacy::ChartKind::Scatter ? chart::AxisKind::Value
        : legacy.category_axis.date_axis          ? chart::AxisKind::Date
                                                  : chart::AxisKind::Category;
    model.axes.push_back(AxisOf(legacy.category_axis, category_kind, kLegacyCategoryAxisId,
                                kLegacyValueAxisId,
                                bars ? chart::AxisPosition::Left : chart::AxisPosition::Bottom));
    chart::Axis value =
        AxisOf(legacy.value_axis, chart::AxisKind::Value, kLegacyValueAxisId, kLegacyCategoryAxisId,
               bars ? chart::AxisPosition::Bottom : chart::AxisPosition::Left);
    // The value axis says whether points sit between the category ticks: the category axis'
    // own CATSERRANGE setting.
    value.cross_between = legacy.category_axis.between_categories
                              ? chart::CrossBetween::Between
                              : chart::CrossBetween::MidCategory;
    model.axes.push_back(std::move(value));
  }
  if (legacy.legend) {
    chart::Legend legend;
    legend.position = LegendOf(*legacy.legend);
    legend.overlay = false;
    model.legend = legend;
  }
  model.plot_visible_only = true;
  model.chart_area = ShapeOf(legacy.chart_area);
  if (legacy.has_plot_area_frame) {
    model.plot_area = ShapeOf(legacy.plot_area);
  } else {
    // Without a frame of its own, a BIFF plot area is transparent and has no border.
    chart::LineFormat none;
    none.none = true;
    model.plot_area = chart::ShapeFormat{chart::Fill{chart::FillKind::None, {}, 0}, none};
  }
  return model;
}

} // namespace trevallo::workbook
