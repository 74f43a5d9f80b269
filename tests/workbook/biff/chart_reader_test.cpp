// The chart substream reader: what it takes from real chart templates written by
// Spreadsheet::WriteExcel and LibreOffice (tests/fixtures/templates, made by make_fixtures.sh),
// and how it treats damaged records: skipped by their length, never misread.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "workbook/biff/chart_reader.h"
#include "workbook/biff/record_stream.h"
#include "workbook/biff/xls_reader.h"
#include "workbook/model/errors.h"

namespace trevallo::workbook {
namespace {

using legacy::Rgb;

std::string TemplateBytes(const std::string &name) {
  std::ifstream in(std::string(TREVALLO_FIXTURES) + "/templates/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first chart substream of a template: its first chart sheet's, else the first embedded one.
struct TemplateChart {
  LegacyWorkbook book;
  std::string records;
};

TemplateChart ChartOf(const std::string &name) {
  TemplateChart found{ReadXlsBytes(TemplateBytes(name), name), {}};
  for (const LegacySheet &sheet : found.book.sheets) {
    if (sheet.kind == LegacySheetKind::Chart && !sheet.chart_records.empty()) {
      found.records = sheet.chart_records;
      return found;
    }
  }
  for (const LegacySheet &sheet : found.book.sheets) {
    if (!sheet.chart_records.empty()) {
      found.records = sheet.chart_records;
      break;
    }
  }
  return found;
}

legacy::Chart ReadTemplateChart(const std::string &name) {
  const TemplateChart found = ChartOf(name);
  EXPECT_FALSE(found.records.empty()) << name << " holds no chart substream";
  return DecodeBiffChart(found.records, found.book.chart_globals, name);
}

Rgb Hex(std::uint32_t hex) {
  return Rgb{static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
             static_cast<std::uint8_t>(hex)};
}

// The values make_perl_templates.pl gives the styled line chart sheet.
TEST(BiffChartReader, StyledLineTemplateKeepsItsLook) {
  const legacy::Chart chart = ReadTemplateChart("styled_line.xlt");
  EXPECT_EQ(chart.kind, legacy::ChartKind::Line);
  EXPECT_EQ(chart.grouping, legacy::Grouping::Standard);
  EXPECT_TRUE(chart.notes.empty());

  const legacy::SeriesFormat &series = chart.first_series;
  ASSERT_TRUE(series.line);
  EXPECT_EQ(series.line->colour, Hex(0x1F6FB4)); // palette entry 40, changed by the script
  EXPECT_EQ(series.line->weight, legacy::LineWeight::Medium);
  EXPECT_EQ(series.line->pattern, legacy::LinePattern::Solid);
  ASSERT_TRUE(series.marker);
  EXPECT_EQ(series.marker->symbol, legacy::MarkerSymbol::Diamond);
  EXPECT_DOUBLE_EQ(series.marker->size_points, 7);
  EXPECT_EQ(series.marker->border, Hex(0xC03030));
  EXPECT_EQ(series.marker->fill, Hex(0xF0C020));

  ASSERT_TRUE(chart.title);
  EXPECT_EQ(chart.title->text, "模版标题");
  ASSERT_TRUE(chart.title->look.font);
  EXPECT_EQ(chart.title->look.font->name, "Times New Roman");
  EXPECT_DOUBLE_EQ(chart.title->look.font->size_points, 16);
  EXPECT_TRUE(chart.title->look.font->bold);
  EXPECT_EQ(chart.title->look.font->colour, Hex(0x800040));

  const legacy::Axis &value = chart.value_axis;
  EXPECT_TRUE(value.present);
  EXPECT_EQ(value.number_format, "0.000");
  ASSERT_TRUE(value.label_look.font);
  EXPECT_EQ(value.label_look.font->name, "Courier New");
  EXPECT_DOUBLE_EQ(value.label_look.font->size_points, 9);
  EXPECT_EQ(value.major_tick, legacy::TickMark::Outside);
  EXPECT_EQ(value.labels, legacy::TickLabelPosition::NextTo);
  EXPECT_TRUE(value.major_gridlines);
  ASSERT_TRUE(value.major_gridline_format);
  EXPECT_EQ(value.major_gridline_format->colour, Hex(0xA0A0A0));
  EXPECT_EQ(value.major_gridline_format->pattern, legacy::LinePattern::Dash);
  EXPECT_TRUE(value.minor_gridlines);
  ASSERT_TRUE(value.minor_gridline_format);
  EXPECT_EQ(value.minor_gridline_format->colour, Hex(0xD8D8D8));
  EXPECT_EQ(value.minor_gridline_format->pattern, legacy::LinePattern::Dot);
  EXPECT_EQ(value.minor_gridline_format->weight, legacy::LineWeight::Hairline);
  ASSERT_TRUE(value.title);
  EXPECT_EQ(value.title->text, "测值");
  EXPECT_EQ(value.title->look.rotation, 90);
  ASSERT_TRUE(value.title->look.font);
  EXPECT_EQ(value.title->look.font->name, "Verdana");
  EXPECT_TRUE(value.title->look.font->italic);
  EXPECT_EQ(value.title->look.font->colour, Hex(0x0000FF));

  const legacy::Axis &category = chart.category_axis;
  EXPECT_TRUE(category.present);
  EXPECT_FALSE(category.major_gridlines);
  ASSERT_TRUE(category.title);
  EXPECT_EQ(category.title->text, "日期");

  ASSERT_TRUE(chart.has_plot_area_frame);
  ASSERT_TRUE(chart.plot_area.fill);
  EXPECT_EQ(chart.plot_area.fill->colour, Hex(0xF8F8E8));
  ASSERT_TRUE(chart.plot_area.line);
  EXPECT_EQ(chart.plot_area.line->colour, Hex(0x808080));
  ASSERT_TRUE(chart.chart_area.line);
  EXPECT_EQ(chart.chart_area.line->colour, Hex(0x000000));
  ASSERT_TRUE(chart.chart_area.fill);
  EXPECT_EQ(chart.chart_area.fill->colour, Hex(0xFFFFFF));
  EXPECT_TRUE(chart.legend); // WriteExcel writes one; the run removes it
}

// LibreOffice saved the styled template again, its chart now embedded in a worksheet (OBJ and a
// chart substream inside the worksheet's records): the same look comes out of LibreOffice's
// records.
TEST(BiffChartReader, ChartEmbeddedByLibreOfficeKeepsTheLook) {
  for (const char *name : {"lo_embedded.xlt", "lo_embedded.xls"}) {
    SCOPED_TRACE(name);
    const TemplateChart found = ChartOf(name);
    for (const LegacySheet &sheet : found.book.sheets)
      EXPECT_NE(sheet.kind, LegacySheetKind::Chart);
    const legacy::Chart chart = DecodeBiffChart(found.records, found.book.chart_globals, name);
    EXPECT_EQ(chart.kind, legacy::ChartKind::Line);
    ASSERT_TRUE(chart.first_series.line);
    EXPECT_EQ(chart.first_series.line->colour, Hex(0x1F6FB4));
    EXPECT_EQ(chart.first_series.line->weight, legacy::LineWeight::Medium);
    ASSERT_TRUE(chart.first_series.marker);
    EXPECT_EQ(chart.first_series.marker->symbol, legacy::MarkerSymbol::Diamond);
    EXPECT_DOUBLE_EQ(chart.first_series.marker->size_points, 7);
    ASSERT_TRUE(chart.value_axis.major_gridline_format);
    EXPECT_EQ(chart.value_axis.major_gridline_format->colour, Hex(0xA0A0A0));
    EXPECT_EQ(chart.value_axis.number_format, "0.000");
    ASSERT_TRUE(chart.title && chart.title->look.font);
    EXPECT_DOUBLE_EQ(chart.title->look.font->size_points, 16);
    EXPECT_TRUE(chart.title->look.font->bold);
  }
}

// The value range's flags as LibreOffice writes them: a reversed axis and a base-10 one, read into
// the legacy chart and carried into the model; a template without them stays linear and upright.
struct ValueAxisDirectionCase {
  const char *name;
  bool logarithmic;
  bool reversed;
};

class BiffValueAxisDirection : public ::testing::TestWithParam<ValueAxisDirectionCase> {};

TEST_P(BiffValueAxisDirection, FlagsOfTheValueRangeAreKept) {
  const ValueAxisDirectionCase &c = GetParam();
  const TemplateChart found = ChartOf(c.name);
  const legacy::Chart chart = DecodeBiffChart(found.records, found.book.chart_globals, c.name);
  EXPECT_EQ(chart.value_axis.logarithmic, c.logarithmic);
  EXPECT_EQ(chart.value_axis.reversed, c.reversed);
  const BiffChart read = ReadBiffChart(found.records, found.book.chart_globals, c.name);
  const chart::ConstAxisPair axes = chart::AxesOf(read.model, chart::AxisGroup::Primary);
  ASSERT_TRUE(axes.value);
  EXPECT_EQ(axes.value->log_base, c.logarithmic ? std::optional<double>(10) : std::nullopt);
  EXPECT_EQ(axes.value->reversed, c.reversed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BiffValueAxisDirection,
    ::testing::Values(ValueAxisDirectionCase{"../chart_gallery/lo_reversed_value_axis.xlt", false,
                                             true},
                      ValueAxisDirectionCase{"../chart_gallery/lo_log_value_axis.xls", true, false},
                      ValueAxisDirectionCase{"lo_embedded.xlt", false, false}));

Rgb ModelHex(std::uint32_t hex) {
  return Rgb{static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
             static_cast<std::uint8_t>(hex)};
}

// The same template in the engine's chart model: widths in points, rotations as DrawingML turns
// them, one group on the two primary axes.
TEST(BiffChartModel, StyledLineTemplateInTheModelsTerms) {
  const TemplateChart found = ChartOf("styled_line.xlt");
  const BiffChart read = ReadBiffChart(found.records, found.book.chart_globals, "styled_line.xlt");
  const chart::ChartModel &model = read.model;
  ASSERT_EQ(model.groups.size(), 1u);
  const chart::ChartGroup &group = model.groups[0];
  EXPECT_EQ(group.type, chart::ChartType::Line);
  EXPECT_EQ(group.grouping, chart::Grouping::Standard);
  ASSERT_EQ(group.series.size(), 1u);
  const chart::Series &series = group.series[0];
  EXPECT_TRUE(series.values.empty()) << "the run binds the data";
  ASSERT_TRUE(series.format.line);
  EXPECT_EQ(series.format.line->color, ModelHex(0x1F6FB4));
  EXPECT_EQ(series.format.line->width, 2.0);
  ASSERT_TRUE(series.marker);
  EXPECT_EQ(series.marker->symbol, chart::MarkerSymbol::Diamond);
  EXPECT_EQ(series.marker->size, 7);
  ASSERT_TRUE(series.marker->format.fill);
  EXPECT_EQ(series.marker->format.fill->color, ModelHex(0xF0C020));
  ASSERT_TRUE(series.marker->format.line);
  EXPECT_EQ(series.marker->format.line->color, ModelHex(0xC03030));

  const chart::ConstAxisPair axes = chart::AxesOf(model, chart::AxisGroup::Primary);
  ASSERT_TRUE(axes.category && axes.value);
  EXPECT_EQ(axes.category->kind, chart::AxisKind::Category);
  EXPECT_FALSE(axes.value->deleted);
  ASSERT_TRUE(axes.value->number_format);
  EXPECT_EQ(axes.value->number_format->code, "0.000");
  EXPECT_FALSE(axes.value->number_format->source_linked);
  ASSERT_TRUE(axes.value->major_gridlines && axes.value->major_gridlines->line);
  EXPECT_EQ(axes.value->major_gridlines->line->dash, chart::LineDash::Dash);
  EXPECT_EQ(axes.value->major_gridlines->line->width, 1.0);
  ASSERT_TRUE(axes.value->minor_gridlines && axes.value->minor_gridlines->line);
  EXPECT_EQ(axes.value->minor_gridlines->line->width, 0.25);
  ASSERT_TRUE(axes.value->tick_font);
  EXPECT_EQ(axes.value->tick_font->name, "Courier New");
  EXPECT_EQ(axes.value->tick_font->size, 9.0);
  ASSERT_TRUE(axes.value->title);
  EXPECT_EQ(axes.value->title->rotation, -90.0) << "reads upwards";
  EXPECT_FALSE(axes.category->major_gridlines);

  ASSERT_TRUE(model.title && model.title->font);
  EXPECT_EQ(model.title->font->name, "Times New Roman");
  EXPECT_EQ(model.title->font->size, 16.0);
  EXPECT_EQ(model.title->font->bold, true);
  EXPECT_EQ(model.title->font->color, ModelHex(0x800040));
  ASSERT_TRUE(model.legend);
  EXPECT_EQ(model.legend->position, chart::LegendPosition::Bottom);
  ASSERT_TRUE(model.plot_area.fill);
  EXPECT_EQ(model.plot_area.fill->color, ModelHex(0xF8F8E8));
  ASSERT_TRUE(model.chart_area.line);
  EXPECT_EQ(model.chart_area.line->color, ModelHex(0x000000));
  EXPECT_TRUE(read.notes.empty());
}

TEST(BiffChartModel, PieHasNoAxes) {
  const TemplateChart found = ChartOf("plain_pie.xlt");
  const BiffChart read = ReadBiffChart(found.records, found.book.chart_globals, "plain_pie.xlt");
  ASSERT_EQ(read.model.groups.size(), 1u);
  EXPECT_EQ(read.model.groups[0].type, chart::ChartType::Pie);
  EXPECT_TRUE(read.model.axes.empty());
  EXPECT_FALSE(read.notes.empty());
}

struct KindCase {
  const char *file;
  legacy::ChartKind kind;
  legacy::Grouping grouping;
  bool axes;
};

class BiffChartKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(BiffChartKinds, TypeAndGroupOptions) {
  const KindCase &c = GetParam();
  const legacy::Chart chart = ReadTemplateChart(c.file);
  EXPECT_EQ(chart.kind, c.kind);
  EXPECT_EQ(chart.grouping, c.grouping);
  EXPECT_EQ(chart.category_axis.present, c.axes);
  EXPECT_EQ(chart.value_axis.present, c.axes);
  // A chart without axes says so, for the log of a run that then fails at the axes.
  EXPECT_EQ(chart.notes.empty(), c.axes);
}

// WriteExcel's own chart classes: its area chart sets the stacked flag, its scatter chart's
// default data format draws no line.
INSTANTIATE_TEST_SUITE_P(
    WriteExcel, BiffChartKinds,
    ::testing::Values(
        KindCase{"plain_column.xlt", legacy::ChartKind::Column, legacy::Grouping::Standard, true},
        KindCase{"plain_bar.xlt", legacy::ChartKind::Bar, legacy::Grouping::Standard, true},
        KindCase{"plain_area.xlt", legacy::ChartKind::Area, legacy::Grouping::Stacked, true},
        KindCase{"plain_scatter.xlt", legacy::ChartKind::Scatter, legacy::Grouping::Standard, true},
        KindCase{"plain_pie.xlt", legacy::ChartKind::Pie, legacy::Grouping::Standard, false}),
    [](const ::testing::TestParamInfo<KindCase> &info) {
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });

TEST(BiffChartReader, ScatterDefaultFormatDrawsMarkersOnly) {
  const legacy::Chart chart = ReadTemplateChart("plain_scatter.xlt");
  ASSERT_TRUE(chart.first_series.line);
  EXPECT_EQ(chart.first_series.line->pattern, legacy::LinePattern::None);
}

// WriteExcel writes Excel's default palette in full: the reader's own table must match it, and a
// changed entry must come from the file.
TEST(BiffChartPalette, DefaultIsExcelsAndFileEntriesWin) {
  const biff::Palette builtin;
  const TemplateChart plain = ChartOf("plain_column.xlt");
  for (std::uint16_t icv = 8; icv < 64; ++icv)
    EXPECT_EQ(plain.book.chart_globals.palette.Colour(icv), builtin.Colour(icv)) << icv;
  const TemplateChart styled = ChartOf("styled_line.xlt");
  EXPECT_EQ(styled.book.chart_globals.palette.Colour(40), Hex(0x1F6FB4));
  EXPECT_EQ(builtin.Colour(40), Hex(0x00CCFF));
}

TEST(BiffChartPalette, FixedAndSystemIndices) {
  const biff::Palette palette;
  EXPECT_EQ(palette.Colour(0), Hex(0x000000));
  EXPECT_EQ(palette.Colour(2), Hex(0xFF0000));
  EXPECT_EQ(palette.Colour(biff::kIcvChartForeground), Hex(0x000000));
  EXPECT_EQ(palette.Colour(biff::kIcvChartBackground), Hex(0xFFFFFF));
  EXPECT_EQ(palette.Colour(biff::kIcvFontAutomatic), std::nullopt);
  EXPECT_EQ(palette.Colour(200), std::nullopt);
}

TEST(BiffChartPalette, MalformedRecordLeavesThePalette) {
  biff::Palette palette;
  // Says 56 colours, holds one.
  const std::string short_record("\x38\x00\x11\x22\x33\x00", 6);
  EXPECT_FALSE(palette.Read(short_record));
  EXPECT_EQ(palette.Colour(8), Hex(0x000000));
  const std::string one_colour("\x01\x00\x11\x22\x33\x00", 6);
  EXPECT_TRUE(palette.Read(one_colour));
  EXPECT_EQ(palette.Colour(8), Hex(0x112233));
}

// ---- damaged substreams, made record by record

void Put16(std::string &out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}
void Put32(std::string &out, std::uint32_t value) {
  Put16(out, static_cast<std::uint16_t>(value));
  Put16(out, static_cast<std::uint16_t>(value >> 16));
}

std::string Record(std::uint16_t type, const std::string &data) {
  std::string out;
  Put16(out, type);
  Put16(out, static_cast<std::uint16_t>(data.size()));
  return out + data;
}

std::string Bytes16(std::initializer_list<std::uint16_t> values) {
  std::string out;
  for (std::uint16_t v : values)
    Put16(out, v);
  return out;
}

std::string LineFormat(std::uint32_t rgb, std::uint16_t pattern, std::uint16_t weight,
                       std::uint16_t flags, std::uint16_t icv) {
  std::string data;
  Put32(data, rgb);
  data += Bytes16({pattern, weight, flags, icv});
  return data;
}

std::string MarkerFormat(std::uint16_t type, std::uint16_t fore_icv, std::uint16_t back_icv,
                         std::uint32_t size_twips) {
  std::string data;
  Put32(data, 0);
  Put32(data, 0);
  data += Bytes16({type, 0, fore_icv, back_icv});
  Put32(data, size_twips);
  return data;
}

const std::string kBegin = Record(biff::kBegin, "");
const std::string kEnd = Record(biff::kEnd, "");

// BOF (chart), CHART, BEGIN, one SERIES holding `series_formats` in its whole-series DATAFORMAT,
// then `rest`, END, EOF.
std::string Substream(const std::string &series_formats, const std::string &rest = "") {
  std::string out = Record(biff::kBof, Bytes16({0x0600, biff::kBofChart, 0, 0, 0, 0, 0, 0}));
  out += Record(biff::kChart, std::string(16, '\0')) + kBegin;
  out += Record(biff::kSeries, std::string(12, '\0')) + kBegin;
  out += Record(biff::kDataFormat, Bytes16({0xFFFF, 0, 0, 0})) + kBegin + series_formats + kEnd;
  out += kEnd + rest + kEnd + Record(biff::kEof, "");
  return out;
}

legacy::Chart Read(const std::string &records, const biff::ChartGlobals &globals = {}) {
  return DecodeBiffChart(records, globals, "damaged.xlt");
}

bool Refused(const std::string &records) {
  try {
    Read(records);
    return false;
  } catch (const FileFormatError &e) {
    EXPECT_EQ(e.path(), "damaged.xlt");
    return true;
  }
}

TEST(BiffChartDamage, ShortRecordIsSkippedAndTheNextOneStillRead) {
  // A LINEFORMAT cut to 6 bytes, then a whole MARKERFORMAT: the line stays automatic, the
  // marker is read from its own record, not from the line's bytes.
  const std::string cut_line =
      Record(biff::kLineFormat, LineFormat(0xFF, 0, 1, 0, 10).substr(0, 6));
  const legacy::Chart chart =
      Read(Substream(cut_line + Record(biff::kMarkerFormat, MarkerFormat(8, 10, 12, 100))));
  EXPECT_FALSE(chart.first_series.line);
  ASSERT_TRUE(chart.first_series.marker);
  EXPECT_EQ(chart.first_series.marker->symbol, legacy::MarkerSymbol::Circle);
  EXPECT_EQ(chart.first_series.marker->border, Hex(0xFF0000));
  EXPECT_EQ(chart.first_series.marker->fill, Hex(0x0000FF));
  EXPECT_DOUBLE_EQ(chart.first_series.marker->size_points, 5);
}

TEST(BiffChartDamage, UnknownRecordsAreSkippedByLength) {
  // Bytes that would read as a red line if taken for a LINEFORMAT, in a record of another type.
  const std::string unknown = Record(0x10FF, LineFormat(0x0000FF, 0, 2, 0, 10));
  const std::string line = Record(biff::kLineFormat, LineFormat(0, 1, 0xFFFF, 0, 12));
  const legacy::Chart chart = Read(Substream(unknown + line));
  ASSERT_TRUE(chart.first_series.line);
  EXPECT_EQ(chart.first_series.line->colour, Hex(0x0000FF));
  EXPECT_EQ(chart.first_series.line->pattern, legacy::LinePattern::Dash);
  EXPECT_EQ(chart.first_series.line->weight, legacy::LineWeight::Hairline);
}

TEST(BiffChartDamage, AutomaticFormatsStayAutomatic) {
  const std::string line = Record(biff::kLineFormat, LineFormat(0xFF, 0, 1, 0x0001, 10));
  std::string marker_data = MarkerFormat(2, 10, 10, 200);
  marker_data[10] = 0x01; // fAuto
  const legacy::Chart chart = Read(Substream(line + Record(biff::kMarkerFormat, marker_data)));
  EXPECT_FALSE(chart.first_series.line);
  EXPECT_FALSE(chart.first_series.marker);
}

TEST(BiffChartDamage, TitleTextLongerThanItsRecordIsNotRead) {
  // SERIESTEXT says 40 characters and holds 2; the OBJECTLINK after it still attaches the text
  // block to the title, and the font index past the font table gives no font.
  std::string text = Record(biff::kText, std::string(32, '\0')) + kBegin;
  text += Record(biff::kFontX, Bytes16({99}));
  text += Record(biff::kSeriesText, std::string("\x00\x00\x28\x00"
                                                "ab",
                                                6));
  text += Record(biff::kObjectLink, Bytes16({1, 0, 0})) + kEnd;
  const legacy::Chart chart = Read(Substream("", text));
  ASSERT_TRUE(chart.title);
  EXPECT_EQ(chart.title->text, "");
  EXPECT_FALSE(chart.title->look.font);
}

TEST(BiffChartDamage, UnbalancedEndIsIgnored) {
  // An END too many inside the chart, then the rest of the records.
  const std::string line = Record(biff::kLineFormat, LineFormat(0, 0, 0, 0, 10));
  const std::string stream = Substream(line, kEnd + kEnd);
  EXPECT_NO_THROW(Read(stream));
}

TEST(BiffChartDamage, StructuralFaultsAreRefusedNamingTheFile) {
  const std::string good = Substream("");
  struct Fault {
    const char *what;
    std::string records;
  };
  std::string no_chart = Record(biff::kBof, Bytes16({0x0600, biff::kBofChart, 0, 0, 0, 0, 0, 0}));
  no_chart += Record(biff::kEof, "");
  std::string worksheet_bof = good;
  worksheet_bof[6] = 0x10; // BOF type 0x0010: a worksheet, not a chart
  std::string runs_past_end = good.substr(0, good.size() - 4) + Record(0x10FF, "abc");
  runs_past_end[runs_past_end.size() - 5] = 0x7F; // its length now reaches past the stream
  std::string deep = Record(biff::kBof, Bytes16({0x0600, biff::kBofChart, 0, 0, 0, 0, 0, 0}));
  deep += Record(biff::kChart, std::string(16, '\0'));
  for (int i = 0; i < 100; ++i)
    deep += kBegin;
  deep += Record(biff::kEof, "");
  const Fault faults[] = {
      {"no EOF", good.substr(0, good.size() - 4)},
      {"no CHART record", no_chart},
      {"a worksheet BOF", worksheet_bof},
      {"a record longer than the stream", runs_past_end},
      {"BEGIN nested 100 deep", deep},
      {"a nested BOF", good.substr(0, good.size() - 4) + good},
      {"empty", ""},
  };
  for (const Fault &fault : faults) {
    EXPECT_TRUE(Refused(fault.records)) << fault.what;
  }
}

// TICK with the major tick marks given, colour and rotation automatic.
std::string Tick(std::uint8_t major) {
  std::string data(30, '\0');
  data[0] = static_cast<char>(major);
  data[24] = 0x21; // fAutoCo, fAutoRot
  return Record(biff::kTick, data);
}

// An axis group: AXISPARENT `index` holding a value axis with `major` tick marks and then the
// chart groups given (each the records inside its CHARTFORMAT block).
std::string AxisGroup(std::uint16_t index, std::uint8_t major,
                      std::initializer_list<std::string> groups) {
  std::string out = Record(biff::kAxisParent, Bytes16({index, 0, 0, 0, 0, 0, 0, 0, 0})) + kBegin;
  out += Record(biff::kAxis, Bytes16({1, 0, 0, 0, 0, 0, 0, 0, 0})) + kBegin + Tick(major) + kEnd;
  for (const std::string &group : groups)
    out += Record(biff::kChartFormat, std::string(20, '\0')) + kBegin + group + kEnd;
  return out + kEnd;
}

const std::string kLineGroup = Record(biff::kLine, Bytes16({0}));
const std::string kBarGroup = Record(biff::kBar, Bytes16({0, 150, 0}));
const std::string kArea3dGroup =
    Record(biff::kArea, Bytes16({0})) + Record(biff::kChart3d, std::string(14, '\0'));

bool Notes(const legacy::Chart &chart, const std::string &text) {
  for (const std::string &note : chart.notes)
    if (note.find(text) != std::string::npos) return true;
  return false;
}

// What the copies cannot carry over is said in a note; the primary axes' first chart group is
// read as it is whatever follows it.
TEST(BiffChartGroups, WhatIsNotCarriedOverIsNoted) {
  struct Case {
    const char *what;
    std::string rest;
    const char *note; // nullptr: no note at all
  };
  const std::string two_axis_groups = Record(biff::kAxesUsed, Bytes16({2}));
  const Case cases[] = {
      {"one line group", AxisGroup(0, 2, {kLineGroup}), nullptr},
      {"a combination chart", AxisGroup(0, 2, {kLineGroup, kBarGroup}), "组合图"},
      {"a 3-D first group", AxisGroup(0, 2, {kArea3dGroup}), "三维"},
      {"a secondary axis group",
       two_axis_groups + AxisGroup(0, 2, {kLineGroup}) + AxisGroup(1, 3, {kArea3dGroup}),
       "次坐标轴"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const legacy::Chart chart = Read(Substream("", c.rest));
    if (c.note) {
      EXPECT_TRUE(Notes(chart, c.note)) << ::testing::PrintToString(chart.notes);
      EXPECT_EQ(chart.notes.size(), 1u) << ::testing::PrintToString(chart.notes);
    } else {
      EXPECT_TRUE(chart.notes.empty()) << ::testing::PrintToString(chart.notes);
    }
    const bool area = std::string(c.what) == "a 3-D first group";
    EXPECT_EQ(chart.kind, area ? legacy::ChartKind::Area : legacy::ChartKind::Line);
    // The secondary group's value axis (cross tick marks) does not replace the primary one's.
    EXPECT_EQ(chart.value_axis.major_tick, legacy::TickMark::Outside);
  }
}

TEST(BiffChartDamage, FontRecordsKeepTheirIndicesWhenOneIsDamaged) {
  // FONTX counts fonts skipping index 4: index 5 is the fifth record.
  biff::ChartGlobals globals;
  for (int i = 0; i < 5; ++i) {
    biff::FontRecord font;
    font.name = "F" + std::to_string(i);
    globals.fonts.push_back(font);
  }
  EXPECT_EQ(globals.FontAt(3)->name, "F3");
  EXPECT_EQ(globals.FontAt(4), nullptr);
  EXPECT_EQ(globals.FontAt(5)->name, "F4");
  EXPECT_EQ(globals.FontAt(6), nullptr);
  // A FONT whose name runs past its record decodes to nothing (the reader keeps a default in
  // its place).
  std::string font(14, '\0');
  font += std::string("\x0A\x00"
                      "Ari",
                      5);
  EXPECT_FALSE(biff::DecodeFont(font));
}

} // namespace
} // namespace trevallo::workbook
