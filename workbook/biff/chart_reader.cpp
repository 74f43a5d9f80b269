#include "workbook/biff/chart_reader.h"

#include <algorithm>
#include <vector>

#include "workbook/biff/legacy_chart_model.h"
#include "workbook/biff/record_stream.h"
#include "workbook/model/errors.h"

namespace trevallo::workbook {

namespace {

using namespace biff;

// BEGIN/END blocks nest a few levels deep in any real chart; a deeper stream is damaged.
constexpr std::size_t kMaxDepth = 64;

// What a block opened by BEGIN belongs to, and where the format records inside it go.
struct Block {
  std::uint16_t owner = 0;                       // the record before BEGIN
  bool primary = true;                           // not inside a secondary AXISPARENT
  bool first_group = false;                      // inside the first CHARTFORMAT
  legacy::SeriesFormat *series_format = nullptr; // DATAFORMAT of the first series, or default
  legacy::Frame *frame = nullptr;
  legacy::Axis *axis = nullptr;
  bool text = false;
};

// A TEXT block being read: its look, its text and what OBJECTLINK attaches it to.
struct PendingText {
  legacy::TextLook look;
  std::string text;
  std::uint16_t link = 0; // 1 chart title, 2 value axis, 3 category axis
  bool deleted = false;
  bool default_text = false;
};

class ChartReader {
public:
  ChartReader(std::string_view records, const ChartGlobals &globals, const std::string &path)
      : stream_(records, 0, path), globals_(globals), path_(path) {}

  legacy::Chart Read();

private:
  [[noreturn]] void Fail(const std::string &problem) const {
    throw FileFormatError(path_, "图表" + problem);
  }
  void Note(const std::string &note) {
    if (std::find(chart_.notes.begin(), chart_.notes.end(), note) == chart_.notes.end()) {
      chart_.notes.push_back(note);
    }
  }
  Block &Top() { return blocks_.back(); }

  void OnRecord(const BiffRecord &record);
  void OnEnd();
  // One for each record kind read; each takes the record's data.
  void OnFrame();
  void OnSeries();
  void OnDataFormat(std::string_view data);
  void OnLineFormat(std::string_view data);
  void OnAxisLine(legacy::Axis &axis, const LineFormatRecord &line);
  void OnAreaFormat(std::string_view data);
  void OnMarkerFormat(std::string_view data);
  void OnSerFmt(std::string_view data);
  void OnAxesUsed(std::string_view data);
  void OnAxisParent(std::string_view data);
  void OnAxis(std::string_view data);
  void OnCatSerRange(std::string_view data);
  void OnAxcExt(std::string_view data);
  void OnTick(std::string_view data);
  void OnIfmt(std::string_view data);
  void OnAxisLineFormat(std::string_view data);
  void OnValueRange(std::string_view data);
  void OnFontX(std::string_view data);
  void OnText(std::string_view data);
  void OnSeriesText(std::string_view data);
  void OnObjectLink(std::string_view data);
  void OnChartFormat(std::string_view data);
  void OnChart3d();
  void OnLegend(std::string_view data);
  // The axis whose block is open, if any.
  legacy::Axis *OpenAxis();
  void OnChartKind(std::uint16_t type, std::string_view data);
  std::optional<legacy::Rgb> ColourOf(std::uint16_t index, std::uint32_t rgb) const;
  std::optional<legacy::Font> FontOf(std::uint16_t index) const;
  legacy::Line LineOf(const LineFormatRecord &line) const;
  void FinishText(const PendingText &text);

  BiffRecordStream stream_;
  const ChartGlobals &globals_;
  const std::string &path_;
  legacy::Chart chart_;
  std::vector<Block> blocks_;
  Block next_;             // the block that a BEGIN right after the current record opens
  std::uint16_t last_ = 0; // the record before the one being read (BEGIN and END not counted)
  int series_seen_ = 0;    // SERIES records so far
  int groups_seen_ = 0;    // CHARTFORMAT records of the primary axes so far
  int axis_line_id_ = -1;  // the AXISLINEFORMAT that the next LINEFORMAT in the axis formats
  legacy::SeriesFormat series_own_;    // the first series' own DATAFORMAT
  legacy::SeriesFormat group_default_; // the first chart group's default DATAFORMAT
  legacy::SeriesFormat ignored_;       // formats of other series and points
  legacy::Frame ignored_frame_;
  std::vector<PendingText> texts_; // open TEXT blocks, innermost last
  PendingText pending_text_;       // what the last TEXT record said, for the block it opens
  bool chart_seen_ = false;
  bool kind_seen_ = false;
};

std::optional<legacy::Rgb> ChartReader::ColourOf(std::uint16_t index, std::uint32_t rgb) const {
  // BIFF8 readers take the palette index; the RGB field is its approximation for older ones.
  if (auto colour = globals_.palette.Colour(index)) return colour;
  return RgbOf(rgb);
}

std::optional<legacy::Font> ChartReader::FontOf(std::uint16_t index) const {
  const FontRecord *record = globals_.FontAt(index);
  if (!record) return std::nullopt;
  legacy::Font font;
  font.name = record->name;
  font.size_points = record->height_twips / 20.0;
  font.bold = record->bold();
  font.italic = record->italic;
  font.strike = record->strike;
  font.underline = record->underline != 0;
  if (record->colour_index != kIcvFontAutomatic) {
    font.colour = globals_.palette.Colour(record->colour_index);
  }
  return font;
}

legacy::Line ChartReader::LineOf(const LineFormatRecord &record) const {
  legacy::Line line;
  line.colour = ColourOf(record.colour_index, record.rgb).value_or(legacy::Rgb{});
  switch (record.pattern) {
  case 1: line.pattern = legacy::LinePattern::Dash; break;
  case 2: line.pattern = legacy::LinePattern::Dot; break;
  case 3: line.pattern = legacy::LinePattern::DashDot; break;
  case 4: line.pattern = legacy::LinePattern::DashDotDot; break;
  case 5: line.pattern = legacy::LinePattern::None; break;
  default: line.pattern = legacy::LinePattern::Solid; break; // solid and the grey patterns
  }
  switch (record.weight) {
  case -1: line.weight = legacy::LineWeight::Hairline; break;
  case 1: line.weight = legacy::LineWeight::Medium; break;
  case 2: line.weight = legacy::LineWeight::Wide; break;
  default: line.weight = legacy::LineWeight::Narrow; break;
  }
  return line;
}

legacy::Chart ChartReader::Read() {
  const BiffRecord bof = stream_.Next();
  if (bof.type != kBof || bof.data.size() < 4 || BiffU16(bof.data, 2) != kBofChart) {
    Fail("子流不以图表的 BOF 记录开始");
  }
  blocks_.push_back(Block{});
  for (;;) {
    if (stream_.AtEnd()) Fail("子流在 EOF 记录之前结束（文件已截断？）");
    const BiffRecord record = stream_.Next();
    if (record.type == kEof) break;
    if (record.type == kBof) Fail("子流中出现了嵌套的 BOF 记录");
    if (record.type == kBegin) {
      if (blocks_.size() >= kMaxDepth) {
        Fail("记录嵌套过深（超过 " + std::to_string(kMaxDepth) + " 层 BEGIN）");
      }
      if (next_.text) texts_.push_back(pending_text_);
      blocks_.push_back(next_);
      next_ = Block{0, Top().primary, Top().first_group};
      continue;
    }
    if (record.type == kEnd) {
      OnEnd();
      continue;
    }
    next_ = Block{record.type, Top().primary, Top().first_group};
    OnRecord(record);
    last_ = record.type;
  }
  if (!chart_seen_) Fail("子流中没有 CHART 记录");

  // The first series' formats over the chart group's defaults, field by field.
  legacy::SeriesFormat format = group_default_;
  if (series_own_.line) format.line = series_own_.line;
  if (series_own_.fill) format.fill = series_own_.fill;
  if (series_own_.marker) format.marker = series_own_.marker;
  format.smooth = format.smooth || series_own_.smooth;
  chart_.first_series = format;
  if (chart_.kind == legacy::ChartKind::Pie) {
    chart_.category_axis = legacy::Axis{};
    chart_.value_axis = legacy::Axis{};
  }
  return std::move(chart_);
}

void ChartReader::OnEnd() {
  if (blocks_.size() <= 1) return; // an END without its BEGIN: nothing to close
  const Block closed = Top();
  blocks_.pop_back();
  if (closed.text && !texts_.empty()) {
    const PendingText text = texts_.back();
    texts_.pop_back();
    FinishText(text);
  }
  if (closed.owner == kAxis) axis_line_id_ = -1;
  next_ = Block{0, Top().primary, Top().first_group};
}

void ChartReader::FinishText(const PendingText &text) {
  if (text.default_text || text.deleted) return;
  legacy::Title title{text.text, text.look};
  switch (text.link) {
  case 1: chart_.title = title; break;
  case 2:
    if (Top().primary) chart_.value_axis.title = title;
    break;
  case 3:
    if (Top().primary) chart_.category_axis.title = title;
    break;
  default: break; // data labels, display units and the legend's text
  }
}

void ChartReader::OnChartKind(std::uint16_t type, std::string_view data) {
  if (!Top().first_group || kind_seen_) return;
  kind_seen_ = true;
  switch (type) {
  case kLine:
  case kArea:
    if (auto flags = DecodeLineOrArea(data)) {
      chart_.grouping = flags->percent   ? legacy::Grouping::PercentStacked
                        : flags->stacked ? legacy::Grouping::Stacked
                                         : legacy::Grouping::Standard;
    }
    chart_.kind = type == kLine ? legacy::ChartKind::Line : legacy::ChartKind::Area;
    break;
  case kBar:
    if (auto bar = DecodeBar(data)) {
      chart_.kind = bar->horizontal ? legacy::ChartKind::Bar : legacy::ChartKind::Column;
      chart_.grouping = bar->flags.percent   ? legacy::Grouping::PercentStacked
                        : bar->flags.stacked ? legacy::Grouping::Stacked
                                             : legacy::Grouping::Standard;
      chart_.gap_width = std::clamp<int>(bar->gap, 0, 500);
      chart_.overlap = std::clamp<int>(bar->overlap, -100, 100);
    } else {
      chart_.kind = legacy::ChartKind::Column;
    }
    break;
  case kScatter: chart_.kind = legacy::ChartKind::Scatter; break;
  case kPie:
  case kBopPop:
    chart_.kind = legacy::ChartKind::Pie;
    Note("图表模版是饼图，没有坐标轴，无法设置坐标轴");
    break;
  case kRadar:
  case kRadarArea:
    chart_.kind = legacy::ChartKind::Line;
    Note("图表模版是雷达图，暂不能沿用其类型，副本按折线图绘制");
    break;
  case kSurface:
    chart_.kind = legacy::ChartKind::Line;
    Note("图表模版是曲面图，暂不能沿用其类型，副本按折线图绘制");
    break;
  default: break;
  }
}

void ChartReader::OnRecord(const BiffRecord &record) {
  const std::string_view data = record.data;
  switch (record.type) {
  case kChart: chart_seen_ = true; break;
  case kFrame: OnFrame(); break;
  case kSeries: OnSeries(); break;
  case kDataFormat: OnDataFormat(data); break;
  case kLineFormat: OnLineFormat(data); break;
  case kAreaFormat: OnAreaFormat(data); break;
  case kMarkerFormat: OnMarkerFormat(data); break;
  case kSerFmt: OnSerFmt(data); break;
  case kAxesUsed: OnAxesUsed(data); break;
  case kAxisParent: OnAxisParent(data); break;
  case kAxis: OnAxis(data); break;
  case kCatSerRange: OnCatSerRange(data); break;
  case kAxcExt: OnAxcExt(data); break;
  case kValueRange: OnValueRange(data); break;
  case kTick: OnTick(data); break;
  case kIfmt: OnIfmt(data); break;
  case kAxisLineFormat: OnAxisLineFormat(data); break;
  case kFontX: OnFontX(data); break;
  case kText: OnText(data); break;
  case kSeriesText: OnSeriesText(data); break;
  case kObjectLink: OnObjectLink(data); break;
  case kChartFormat: OnChartFormat(data); break;
  case kLine:
  case kArea:
  case kBar:
  case kScatter:
  case kPie:
  case kBopPop:
  case kRadar:
  case kRadarArea:
  case kSurface:
    if (Top().owner == kChartFormat) OnChartKind(record.type, data);
    break;
  case kChart3d: OnChart3d(); break;
  case kLegend: OnLegend(data); break;
  default: break; // every other record is skipped by its length
  }
}

void ChartReader::OnFrame() {
  const Block &top = Top();
  if (!top.primary) return;
  if (blocks_.size() == 2 && top.owner == kChart && last_ != kPlotArea && !top.text) {
    next_.frame = &chart_.chart_area; // the chart area's frame comes right inside CHART
  } else if (last_ == kPlotArea) {
    next_.frame = &chart_.plot_area;
    chart_.has_plot_area_frame = true;
  } else {
    next_.frame = &ignored_frame_; // legend and text frames
  }
}

void ChartReader::OnSeries() {
  ++series_seen_;
  next_.series_format = series_seen_ == 1 ? &series_own_ : &ignored_;
}

// The first series' own format, or the first chart group's default one; any other is read into
// a format that is not kept.
void ChartReader::OnDataFormat(std::string_view data) {
  const Block &top = Top();
  auto format = DecodeDataFormat(data);
  legacy::SeriesFormat *target = &ignored_;
  if (format && top.owner == kSeries && top.series_format == &series_own_ &&
      format->point == 0xFFFF) {
    target = &series_own_;
  } else if (format && top.owner == kChartFormat && top.first_group) {
    target = &group_default_;
  }
  next_.series_format = target;
}

void ChartReader::OnLineFormat(std::string_view data) {
  const Block &top = Top();
  auto line = DecodeLineFormat(data);
  if (!line) return;
  if (top.owner == kDataFormat && top.series_format) {
    if (!line->automatic) top.series_format->line = LineOf(*line);
  } else if (top.owner == kFrame && top.frame) {
    if (!line->automatic) top.frame->line = LineOf(*line);
  } else if (top.owner == kAxis && top.axis) {
    OnAxisLine(*top.axis, *line);
  }
}

// AXISLINEFORMAT before it says which line of the axis this is.
void ChartReader::OnAxisLine(legacy::Axis &axis, const LineFormatRecord &line) {
  const std::optional<legacy::Line> format =
      line.automatic ? std::nullopt : std::optional(LineOf(line));
  switch (axis_line_id_) {
  case 0:
    axis.axis_line = format;
    axis.axis_line_hidden = !line.axis_on;
    break;
  case 1: axis.major_gridline_format = format; break;
  case 2: axis.minor_gridline_format = format; break;
  default: break; // walls and floor of 3-D charts
  }
}

void ChartReader::OnAreaFormat(std::string_view data) {
  const Block &top = Top();
  auto area = DecodeAreaFormat(data);
  if (!area || area->automatic) return;
  legacy::Fill fill;
  fill.none = area->pattern == 0;
  fill.colour = ColourOf(area->fore_index, area->fore_rgb).value_or(legacy::Rgb{255, 255, 255});
  if (top.owner == kDataFormat && top.series_format) {
    top.series_format->fill = fill;
  } else if (top.owner == kFrame && top.frame) {
    top.frame->fill = fill;
  }
}

legacy::MarkerSymbol MarkerSymbolOf(std::uint16_t type) {
  switch (type) {
  case 1: return legacy::MarkerSymbol::Square;
  case 2: return legacy::MarkerSymbol::Diamond;
  case 3: return legacy::MarkerSymbol::Triangle;
  case 4: return legacy::MarkerSymbol::X;
  case 5: return legacy::MarkerSymbol::Star;
  case 6:
  case 7: return legacy::MarkerSymbol::Dash;
  case 8: return legacy::MarkerSymbol::Circle;
  case 9: return legacy::MarkerSymbol::Plus;
  default: return legacy::MarkerSymbol::None;
  }
}

void ChartReader::OnMarkerFormat(std::string_view data) {
  const Block &top = Top();
  auto marker = DecodeMarkerFormat(data);
  if (!marker || marker->automatic || top.owner != kDataFormat || !top.series_format) return;
  legacy::Marker format;
  format.symbol = MarkerSymbolOf(marker->type);
  if (!marker->no_border) format.border = ColourOf(marker->fore_index, marker->fore_rgb);
  if (!marker->no_fill) format.fill = ColourOf(marker->back_index, marker->back_rgb);
  // DrawingML takes marker sizes of 2 to 72 points.
  format.size_points = std::clamp(marker->size_twips / 20.0, 2.0, 72.0);
  top.series_format->marker = format;
}

void ChartReader::OnSerFmt(std::string_view data) {
  const Block &top = Top();
  if (auto flags = DecodeU16Record(data); flags && top.owner == kDataFormat && top.series_format) {
    top.series_format->smooth = (*flags & 0x01) != 0;
  }
}

void ChartReader::OnAxesUsed(std::string_view data) {
  if (auto count = DecodeU16Record(data); count && *count > 1) {
    Note("图表模版的次坐标轴及其上的系列不沿用");
  }
}

void ChartReader::OnAxisParent(std::string_view data) {
  if (auto index = DecodeU16Record(data)) next_.primary = Top().primary && *index == 0;
}

void ChartReader::OnAxis(std::string_view data) {
  if (!Top().primary) return;
  if (auto type = DecodeU16Record(data)) {
    if (*type == 0) next_.axis = &chart_.category_axis;
    if (*type == 1) next_.axis = &chart_.value_axis;
    if (next_.axis) next_.axis->present = true;
  }
}

legacy::Axis *ChartReader::OpenAxis() {
  const Block &top = Top();
  return top.owner == kAxis ? top.axis : nullptr;
}

void ChartReader::OnCatSerRange(std::string_view data) {
  legacy::Axis *axis = OpenAxis();
  if (auto range = DecodeCatSerRange(data); range && axis) {
    axis->between_categories = range->between;
  }
}

void ChartReader::OnAxcExt(std::string_view data) {
  legacy::Axis *axis = OpenAxis();
  if (auto ext = DecodeAxcExt(data); ext && axis) axis->date_axis = ext->date_axis;
}

void ChartReader::OnValueRange(std::string_view data) {
  legacy::Axis *axis = OpenAxis();
  if (auto range = DecodeValueRange(data); range && axis) {
    axis->logarithmic = range->logarithmic;
    axis->reversed = range->reversed;
  }
}

legacy::TickMark TickMarkOf(std::uint8_t value) {
  switch (value) {
  case 1: return legacy::TickMark::Inside;
  case 2: return legacy::TickMark::Outside;
  case 3: return legacy::TickMark::Cross;
  default: return legacy::TickMark::None;
  }
}

legacy::TickLabelPosition TickLabelPositionOf(std::uint8_t value) {
  switch (value) {
  case 0: return legacy::TickLabelPosition::None;
  case 1: return legacy::TickLabelPosition::Low;
  case 2: return legacy::TickLabelPosition::High;
  default: return legacy::TickLabelPosition::NextTo;
  }
}

// TEXT's and TICK's rotation: 0..90 up, 91..180 down (as negative degrees); anything else, such
// as 255 for stacked letters, is not taken.
std::optional<int> RotationOf(std::uint16_t rotation) {
  if (rotation > 180) return std::nullopt;
  return rotation <= 90 ? rotation : 90 - rotation;
}

void ChartReader::OnTick(std::string_view data) {
  legacy::Axis *axis = OpenAxis();
  auto tick = DecodeTick(data);
  if (!tick || !axis) return;
  axis->major_tick = TickMarkOf(tick->major);
  axis->minor_tick = TickMarkOf(tick->minor);
  axis->labels = TickLabelPositionOf(tick->label_position);
  if (!tick->automatic_colour) axis->label_look.colour = ColourOf(tick->colour_index, tick->rgb);
  if (!tick->automatic_rotation) {
    if (auto rotation = RotationOf(tick->rotation)) axis->label_look.rotation = *rotation;
  }
}

void ChartReader::OnIfmt(std::string_view data) {
  legacy::Axis *axis = OpenAxis();
  if (auto index = DecodeU16Record(data); index && axis) {
    axis->number_format = globals_.NumberFormatCode(*index);
  }
}

void ChartReader::OnAxisLineFormat(std::string_view data) {
  legacy::Axis *axis = OpenAxis();
  if (auto id = DecodeU16Record(data); id && axis) {
    axis_line_id_ = *id;
    if (*id == 1) axis->major_gridlines = true;
    if (*id == 2) axis->minor_gridlines = true;
  }
}

// The font of the open TEXT block, or of the axis' labels.
void ChartReader::OnFontX(std::string_view data) {
  auto index = DecodeU16Record(data);
  if (!index) return;
  if (Top().text && !texts_.empty()) {
    texts_.back().look.font = FontOf(*index);
  } else if (legacy::Axis *axis = OpenAxis()) {
    axis->label_look.font = FontOf(*index);
  }
}

// A TEXT opens the block of its text; DEFAULTTEXT before it makes it the default of a kind of
// text, not a text shown.
void ChartReader::OnText(std::string_view data) {
  next_.text = true;
  pending_text_ = PendingText{};
  pending_text_.default_text = last_ == kDefaultText;
  auto text = DecodeText(data);
  if (!text) return;
  if (!text->automatic_colour) pending_text_.look.colour = ColourOf(text->colour_index, text->rgb);
  if (auto rotation = RotationOf(text->rotation)) pending_text_.look.rotation = *rotation;
  pending_text_.deleted = text->deleted;
}

void ChartReader::OnSeriesText(std::string_view data) {
  if (!Top().text || texts_.empty()) return;
  if (auto text = DecodeSeriesText(data)) texts_.back().text = std::move(*text);
}

void ChartReader::OnObjectLink(std::string_view data) {
  if (!Top().text || texts_.empty()) return;
  if (auto link = DecodeObjectLink(data)) texts_.back().link = link->target;
}

void ChartReader::OnChartFormat(std::string_view data) {
  if (!Top().primary) return;
  ++groups_seen_;
  next_.first_group = groups_seen_ == 1;
  if (groups_seen_ == 1) {
    if (auto format = DecodeChartFormat(data)) chart_.vary_colours = format->vary_colours;
  } else {
    Note("图表模版中第一个图表组以外的图表组（组合图）不沿用");
  }
}

void ChartReader::OnChart3d() {
  if (Top().owner == kChartFormat && Top().first_group) {
    Note("图表模版是三维图表，副本按二维图表绘制");
  }
}

legacy::LegendPosition LegendPositionOf(std::uint8_t position) {
  switch (position) {
  case 0: return legacy::LegendPosition::Bottom;
  case 1: return legacy::LegendPosition::Corner;
  case 2: return legacy::LegendPosition::Top;
  case 4: return legacy::LegendPosition::Left;
  default: return legacy::LegendPosition::Right;
  }
}

void ChartReader::OnLegend(std::string_view data) {
  if (Top().owner != kChartFormat || !Top().first_group) return;
  auto legend = DecodeLegend(data);
  chart_.legend = LegendPositionOf(legend ? legend->position : 3);
}

} // namespace

legacy::Chart DecodeBiffChart(std::string_view records, const ChartGlobals &globals,
                              const std::string &path) {
  return ChartReader(records, globals, path).Read();
}

BiffChart ReadBiffChart(std::string_view records, const ChartGlobals &globals,
                        const std::string &path) {
  legacy::Chart decoded = DecodeBiffChart(records, globals, path);
  return BiffChart{ChartModelOf(decoded), std::move(decoded.notes)};
}

} // namespace trevallo::workbook
