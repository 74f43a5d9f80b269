/*
 * Loads chart XML, from fixtures or from strings built in place, into ChartPart, changes it
 * through the chart_automation functions and checks what comes out. Results are read in two ways:
 * ChartStateOf gives the chart's meaning from the model, while ParseXml with XPath queries shows
 * the exact elements, and an empty SchemaOrderFault means their order is accepted. Several tests
 * also build a second ChartPart from ToXml, so that what was written must read back alike. The
 * series setters count from 1, whereas ChartState::series is an ordinary vector indexed from 0.
 */
#include "workbook/embedded/chart_automation.h"
#include "workbook/embedded/chart_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/workbook/support/chart_test_support.h"
#include "workbook/model/errors.h"

namespace trevallo::workbook {
namespace {

using chart::SourceColumns;

using testing::CountAt;
using testing::LoadChartFixture;
using testing::ParseXml;
using testing::ReadChartFixture;
using testing::SchemaOrderFault;
using testing::TextAt;
using testing::ValAt;

// These run through both the unchanged round trip and the SetSourceData cases. The latter expect
// the same series from each template, so a fixture added here must give that result however its
// own series are spread over plots.
const char *const kLineFixtures[] = {"date_axis_line.xml", "category_axis_line.xml",
                                     "secondary_axis_line.xml"};

// --- Reading ----------------------------------------------------------------------------------

TEST(ChartPartReadTest, ReadsTheTemplateAsItsWriterMadeIt) {
  const ChartState state = ChartStateOf(LoadChartFixture("date_axis_line.xml").Model());
  EXPECT_EQ(state.title, "Template title");
  EXPECT_TRUE(state.has_legend);
  // ASSERT rather than EXPECT, because the lines below index series[0] and series[1] and must not
  // run on a shorter vector.
  ASSERT_EQ(state.series.size(), 2u);
  EXPECT_EQ(state.series[0].name_reference, "Data!$B$1");
  EXPECT_EQ(state.series[0].categories, "Data!$A$2:$A$6");
  EXPECT_EQ(state.series[0].values, "Data!$B$2:$B$6");
  EXPECT_EQ(state.series[1].values, "Data!$C$2:$C$6");
  EXPECT_TRUE(state.category_axis.present);
  EXPECT_TRUE(state.category_axis.date_axis);
  EXPECT_EQ(state.category_axis.title, "Date");
  EXPECT_EQ(state.category_axis.crosses, "autoZero"); // the value axis' c:crosses
  EXPECT_TRUE(state.category_axis.between_categories);
  EXPECT_EQ(state.value_axis.title, "Level");
  // A limit the chart doesn't fix is an empty optional, not zero, so that an automatic minimum can
  // be told from a minimum of 0.
  EXPECT_FALSE(state.value_axis.minimum.has_value());
}

TEST(ChartPartReadTest, ReadsTheValueAxisSettings) {
  const ChartState state = ChartStateOf(LoadChartFixture("category_axis_line.xml").Model());
  EXPECT_FALSE(state.has_legend);
  EXPECT_FALSE(state.category_axis.date_axis);
  // Comparing the optional with a plain number also fails when it is empty, so no separate
  // has_value check is needed.
  EXPECT_EQ(state.value_axis.minimum, 100);
  EXPECT_EQ(state.value_axis.maximum, 200);
  EXPECT_EQ(state.value_axis.major_unit, 20);
  EXPECT_TRUE(state.value_axis.log_scale);
  EXPECT_TRUE(state.value_axis.reverse_order);
  EXPECT_EQ(state.value_axis.display_unit, "thousands");
}

// HasAxis must answer false and category_axis.present must stay false for a plot without axes;
// neither may throw or make an axis up.
TEST(ChartPartReadTest, APieHasNoAxes) {
  const ChartPart pie = LoadChartFixture("pie.xml");
  EXPECT_FALSE(chart_automation::HasAxis(pie, xlCategory, xlPrimary));
  EXPECT_FALSE(chart_automation::HasAxis(pie, xlValue, xlPrimary));
  EXPECT_FALSE(ChartStateOf(pie.Model()).category_axis.present);
  EXPECT_EQ(chart_automation::SeriesCount(pie), 1u);
}

TEST(ChartPartReadTest, KnowsPrimaryAndSecondaryAxes) {
  const ChartPart part = LoadChartFixture("secondary_axis_line.xml");
  EXPECT_TRUE(chart_automation::HasAxis(part, xlCategory, xlPrimary));
  EXPECT_TRUE(chart_automation::HasAxis(part, xlValue, xlPrimary));
  // The cast 2 selects the secondary group. Its value axis counts as present while its category
  // axis, which is in the XML but marked deleted, does not.
  EXPECT_TRUE(chart_automation::HasAxis(part, xlValue, static_cast<XlAxisGroup>(2)));
  EXPECT_FALSE(
      chart_automation::HasAxis(part, xlCategory, static_cast<XlAxisGroup>(2))); // c:delete val="1"
  EXPECT_EQ(ChartStateOf(part.Model()).value_axis.maximum,
            std::nullopt); // not the secondary axis' 50
}

TEST(ChartPartReadTest, KeepsTheTemplateXmlAsItIsUntilChanged) {
  for (const char *fixture : kLineFixtures) {
    const ChartPart part = LoadChartFixture(fixture);
    // Both trees are saved with the same flags before comparing, so the check covers elements,
    // attributes and text but not the XML declaration or any indentation pugixml would add on
    // saving.
    pugi::xml_document original, written = ParseXml(part);
    const std::string text = ReadChartFixture(fixture);
    ASSERT_TRUE(original.load_buffer(text.data(), text.size()));
    std::ostringstream a, b;
    original.save(a, "", pugi::format_raw | pugi::format_no_declaration);
    written.save(b, "", pugi::format_raw | pugi::format_no_declaration);
    EXPECT_EQ(a.str(), b.str()) << fixture;
  }
}

// One input the ChartPart constructor must refuse. The label ends up in the test's name, and the
// fault needs to be only a substring of the error's problem text.
struct BadPart {
  const char *label;
  std::string xml;
  const char *fault; // what the error must say is wrong
};

class ChartPartRefusalTest : public ::testing::TestWithParam<BadPart> {};

TEST_P(ChartPartRefusalTest, NamesThePartAndTheFault) {
  try {
    // The part name given here must come back from e.path(), since it tells the user which part of
    // the workbook is broken. FAIL is reached only if the constructor returns; an exception of
    // another type isn't caught and fails the test as well.
    ChartPart part(GetParam().xml, "xl/charts/chart7.xml");
    FAIL() << "accepted " << GetParam().label;
  } catch (const FileFormatError &e) {
    EXPECT_EQ(e.path(), "xl/charts/chart7.xml");
    EXPECT_THAT(e.problem(), ::testing::HasSubstr(GetParam().fault)) << GetParam().label;
  }
}

// A std::string rather than a char pointer, so that the literals around it can be joined with +.
const std::string kChartNs = "http://schemas.openxmlformats.org/drawingml/2006/chart";
// The expected messages are in Chinese: this one says "not valid XML", the next "the root element
// should be c:chartSpace", and the one for the missing plot area begins with "missing". Rewording
// them in the reader breaks these cases.
const char *const kNotXml = "不是有效的 XML";
const char *const kNotAChart = "根元素应为 c:chartSpace";

// The cases follow the order in which a part can fail. The first three don't parse; the next three
// parse, but the root has the wrong name, an undeclared prefix or a foreign namespace, so matching
// the text "c:chartSpace" alone isn't enough; the last has a good root without a plot area. The
// parameter list is built before the tests run, so pie.xml is already read then.
INSTANTIATE_TEST_SUITE_P(
    Parts, ChartPartRefusalTest,
    ::testing::Values(
        BadPart{"empty", "", kNotXml}, BadPart{"not XML", "<c:chartSpace", kNotXml},
        BadPart{"truncated", ReadChartFixture("pie.xml").substr(0, 300), kNotXml},
        BadPart{"other root", "<worksheet xmlns=\"" + kChartNs + "\"/>", kNotAChart},
        BadPart{"undeclared prefix",
                "<c:chartSpace><c:chart><c:plotArea/></c:chart></c:chartSpace>", kNotAChart},
        BadPart{"other namespace",
                "<c:chartSpace xmlns:c=\"urn:x\"><c:chart><c:plotArea/></c:chart></c:chartSpace>",
                kNotAChart},
        BadPart{"no plot area",
                "<c:chartSpace xmlns:c=\"" + kChartNs + "\"><c:chart/></c:chartSpace>",
                "缺少 c:chart/c:plotArea"}),
    [](const auto &info) {
      // GoogleTest takes only letters, digits and underscores in parameter names, so "not XML"
      // becomes "not_XML". Labels must still differ after this replacement. The cast to unsigned
      // char is needed because std::isalnum is undefined for negative values.
      std::string name = info.param.label;
      for (char &c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(ChartPartReadTest, RefusesPartsNestedBeyondAnyChart) {
  // The tags are balanced and the root and plot area are in place, so the nesting depth is the
  // only reason left to refuse the part. Code that walks a tree by recursion could run out of
  // stack on 100000 levels, hence an exception is wanted at construction.
  std::string deep = "<c:chartSpace xmlns:c=\"" + kChartNs + "\"><c:chart><c:plotArea>";
  for (int i = 0; i < 100000; ++i)
    deep += "<x>";
  for (int i = 0; i < 100000; ++i)
    deep += "</x>";
  deep += "</c:plotArea></c:chart></c:chartSpace>";
  EXPECT_THROW(ChartPart(deep, "deep.xml"), FileFormatError);
}

TEST(ChartPartReadTest, ReadsAUtf16PartAndWritesItAsUtf8) {
  const std::string utf8 = ReadChartFixture("pie.xml");
  std::string utf16 = "\xFF\xFE"; // little-endian with its byte order mark
  // An ASCII character becomes its own byte followed by a zero byte in little-endian UTF-16. This
  // shortcut doesn't hold for other characters, which is why the fixture is checked on the way.
  for (const char c : utf8) {
    ASSERT_GE(c, 0) << "the fixture is plain ASCII";
    utf16 += c;
    utf16 += '\0';
  }
  // The length is passed because the literal holds zero bytes, and without it the string would end
  // after the "U". "UTF-8" is 5 characters, hence 10 bytes.
  const std::size_t declared = utf16.find(std::string("U\0T\0F\0-\0"
                                                      "8\0",
                                                      10));
  ASSERT_NE(declared, std::string::npos);
  // The declaration must name the encoding really used, so 10 bytes give way to the 12 of
  // "UTF-16". The literal is split before the digits because "\01" would be read as one octal
  // escape instead of a zero byte and a "1".
  utf16.replace(declared, 10,
                std::string("U\0T\0F\0-\0"
                            "1\0"
                            "6\0",
                            12));
  ChartPart part(utf16, "utf16.xml");
  // A title outside ASCII shows that the output really is UTF-8 and isn't merely declared as such.
  chart_automation::ChartWizard(part, ChartWizardArgument::Title, Value("饼图"));
  const std::string written = part.ToXml();
  // rfind with start position 0 can match only at the beginning, so this is a starts-with test.
  EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u)
      << written.substr(0, 80);
  EXPECT_EQ(ChartStateOf(ChartPart(written, "again").Model()).title, "饼图");
}

TEST(ChartPartReadTest, KeepsBlankTextRuns) {
  std::string xml = ReadChartFixture("date_axis_line.xml");
  const std::size_t text = xml.find("<a:t>Date</a:t>");
  ASSERT_NE(text, std::string::npos);
  // 15 is the length of "<a:t>Date</a:t>": 5 + 4 + 6. By default pugixml drops text that is only
  // white space, so the reader has to ask for it or the two blanks would be lost.
  xml.replace(text, 15, "<a:t>  </a:t>");
  EXPECT_EQ(ChartStateOf(ChartPart(xml, "blank.xml").Model()).category_axis.title, "  ");
}

TEST(ChartPartReadTest, TakesADefaultNamespaceAndDeclaresTheDrawingOne) {
  // The elements carry no prefix and the drawing namespace isn't declared, although a title's text
  // needs it. There is also no series whose formatting NewSeries could copy, so it has to manage
  // without a model.
  ChartPart part(
      "<chartSpace xmlns=\"" + kChartNs +
          "\"><chart><plotArea><lineChart><grouping val=\"standard\"/>"
          "<axId val=\"1\"/><axId val=\"2\"/></lineChart></plotArea></chart></chartSpace>",
      "chart.xml");
  chart_automation::ChartWizard(part, ChartWizardArgument::Title, Value("T"));
  chart_automation::NewSeries(part);
  EXPECT_EQ(ChartStateOf(part.Model()).title, "T");
  EXPECT_EQ(chart_automation::SeriesCount(part), 1u);
  const ChartPart reread(part.ToXml(), "chart.xml");
  EXPECT_EQ(ChartStateOf(reread.Model()).title, "T");
  // A new element must follow the document's own prefix, here none, and not a fixed "c:".
  EXPECT_NE(part.ToXml().find("<ser>"), std::string::npos);
}

// --- SetSourceData ------------------------------------------------------------------------------

struct SourceCase {
  const char *label;
  SourceColumns source;
  std::vector<SeriesState> expected; // name, name reference, categories, values
};

class SetSourceDataTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(SetSourceDataTest, LeavesTheSeriesExcelLeaves) {
  // The outcome must not depend on the template, so each case runs on a fresh copy of each line
  // fixture, including the one with two plots.
  for (const char *fixture : kLineFixtures) {
    ChartPart part = LoadChartFixture(fixture);
    chart_automation::SetSourceData(part, GetParam().source);
    const ChartState state = ChartStateOf(part.Model());
    // Stops here on a wrong count, since the loop indexes the expected list by the same k.
    ASSERT_EQ(state.series.size(), GetParam().expected.size()) << fixture;
    for (std::size_t k = 0; k < state.series.size(); ++k) {
      EXPECT_EQ(state.series[k].name, GetParam().expected[k].name) << fixture << " " << k;
      EXPECT_EQ(state.series[k].name_reference, GetParam().expected[k].name_reference);
      EXPECT_EQ(state.series[k].categories, GetParam().expected[k].categories);
      EXPECT_EQ(state.series[k].values, GetParam().expected[k].values);
    }
    const auto xml = ParseXml(part);
    EXPECT_EQ(SchemaOrderFault(xml), "") << fixture;
    // No reference of the template's data is left behind.
    EXPECT_EQ(CountAt(xml, "//c:f[contains(., 'Data!')]"), 0u) << fixture;
    // Cached points belong to the old ranges, and a reader that trusts the cache would show the
    // template's numbers under the new references.
    EXPECT_EQ(CountAt(xml, "//c:numCache"), 0u) << fixture;
  }
}

// With 8000 rows and a header, B1 becomes the name reference and the data runs from row 2 to 8000;
// without a header, 10 rows give 1 to 10 and no name. Two rows with a header leave one data row,
// written as the single cell $B$2 and not as a range. One row with a header leaves nothing, so no
// series remain. An apostrophe in a sheet name is doubled inside the quotes, while <, & and "
// appear plain because the model holds unescaped text.
INSTANTIATE_TEST_SUITE_P(
    Sources, SetSourceDataTest,
    ::testing::Values(
        SourceCase{"DatesWithHeader",
                   {"EX1", 8000, true, true},
                   {{"", "'EX1'!$B$1", "'EX1'!$A$2:$A$8000", "'EX1'!$B$2:$B$8000"}}},
        SourceCase{"DatesWithoutHeader",
                   {"EX2", 10, false, true},
                   {{"", "", "'EX2'!$A$1:$A$10", "'EX2'!$B$1:$B$10"}}},
        SourceCase{
            "NumbersWithHeader",
            {"EX3", 5, true, false},
            {{"", "'EX3'!$A$1", "", "'EX3'!$A$2:$A$5"}, {"", "'EX3'!$B$1", "", "'EX3'!$B$2:$B$5"}}},
        SourceCase{"NumbersWithoutHeader",
                   {"EX3", 3, false, false},
                   {{"", "", "", "'EX3'!$A$1:$A$3"}, {"", "", "", "'EX3'!$B$1:$B$3"}}},
        SourceCase{
            "OneDataRow", {"EX1", 2, true, true}, {{"", "'EX1'!$B$1", "'EX1'!$A$2", "'EX1'!$B$2"}}},
        SourceCase{"HeaderOnly", {"EX1", 1, true, true}, {}},
        SourceCase{"Empty", {"EX1", 0, false, false}, {}},
        SourceCase{"QuotedSheetName",
                   {"It's <&> \"A\"", 4, true, true},
                   {{"", "'It''s <&> \"A\"'!$B$1", "'It''s <&> \"A\"'!$A$2:$A$4",
                     "'It''s <&> \"A\"'!$B$2:$B$4"}}}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(SetSourceDataTest, ReboundSeriesKeepTheirFormattingAndNewOnesCopyTheFirst) {
  ChartPart part = LoadChartFixture("date_axis_line.xml");
  chart_automation::SetSourceData(
      part, {"EX1", 9, true, false}); // two series: the template's two are rebound
  // Makes a third series after the two rebound ones. Its idx and order count from 0, so both are
  // 2.
  chart_automation::NewSeries(part);
  const auto xml = ParseXml(part);
  ASSERT_EQ(CountAt(xml, "//c:ser"), 3u);
  EXPECT_EQ(ValAt(xml, "//c:ser[1]/c:marker/c:symbol"), "circle");
  EXPECT_EQ(ValAt(xml, "//c:ser[2]/c:marker/c:symbol"), "none"); // its own, as in the template
  EXPECT_EQ(ValAt(xml, "//c:ser[3]/c:idx"), "2");
  EXPECT_EQ(ValAt(xml, "//c:ser[3]/c:order"), "2");
  // The first series has circles and the second has no marker, so "circle" here proves that the
  // copy was taken from the first and not from the nearest neighbour.
  EXPECT_EQ(ValAt(xml, "//c:ser[3]/c:marker/c:symbol"), "circle");
  EXPECT_EQ(ValAt(xml, "//c:ser[3]/c:spPr/a:ln/a:solidFill/a:srgbClr"), "1F4E79");
  // Only formatting is copied. A copied name, category or value reference would make the new
  // series draw the first one's data.
  EXPECT_EQ(CountAt(xml, "//c:ser[3]/c:tx | //c:ser[3]/c:cat | //c:ser[3]/c:val"), 0u);
  EXPECT_EQ(SchemaOrderFault(xml), "");
}

TEST(SetSourceDataTest, AnEmptiedSecondaryPlotGoesWithItsAxes) {
  ChartPart part = LoadChartFixture("secondary_axis_line.xml");
  // Categories in column A leave one series, which the first plot takes. The second plot is left
  // empty and must go together with both its axes and the axis ids, or ids would point at axes
  // that no longer exist.
  chart_automation::SetSourceData(part, {"EX1", 20, true, true});
  const auto xml = ParseXml(part);
  EXPECT_EQ(CountAt(xml, "//c:plotArea/c:lineChart"), 1u);
  EXPECT_EQ(CountAt(xml, "//c:plotArea/c:catAx | //c:plotArea/c:valAx"), 2u);
  EXPECT_EQ(CountAt(xml, "//c:axId[@val='60010001'] | //c:axId[@val='60010002']"), 0u);
  EXPECT_EQ(SchemaOrderFault(xml), "");
}

TEST(SetSourceDataTest, ASecondaryPlotThatKeepsASeriesStays) {
  ChartPart part = LoadChartFixture("secondary_axis_line.xml");
  // Without categories there are two series, so the second plot receives column B and keeps its
  // value axis. With no header the range starts at row 1.
  chart_automation::SetSourceData(part, {"EX1", 20, false, false});
  const auto xml = ParseXml(part);
  EXPECT_EQ(CountAt(xml, "//c:plotArea/c:lineChart"), 2u);
  EXPECT_EQ(TextAt(xml, "//c:lineChart[2]/c:ser/c:val/c:numRef/c:f"), "'EX1'!$B$1:$B$20");
  EXPECT_EQ(CountAt(xml, "//c:plotArea/c:valAx"), 2u);
}

TEST(SetSourceDataTest, TextCategoriesAreStringReferences) {
  ChartPart part = LoadChartFixture("date_axis_line.xml");
  SourceColumns source{"EX1", 5, true, true};
  // Text labels need c:strRef where dates and numbers use c:numRef; the values stay numeric in
  // both cases.
  source.text_categories = true;
  chart_automation::SetSourceData(part, source);
  const auto xml = ParseXml(part);
  EXPECT_EQ(TextAt(xml, "//c:ser/c:cat/c:strRef/c:f"), "'EX1'!$A$2:$A$5");
  EXPECT_EQ(TextAt(xml, "//c:ser/c:val/c:numRef/c:f"), "'EX1'!$B$2:$B$5");
}

TEST(SetSourceDataTest, APieTakesOneSeries) {
  ChartPart part = LoadChartFixture("pie.xml");
  // The plot has no axis ids to place the series before, and its single series is rebound to the
  // new ranges.
  chart_automation::SetSourceData(part, {"EX1", 8, true, true});
  const auto xml = ParseXml(part);
  EXPECT_EQ(TextAt(xml, "//c:pieChart/c:ser/c:cat/c:numRef/c:f"), "'EX1'!$A$2:$A$8");
  EXPECT_EQ(SchemaOrderFault(xml), "");
}

// --- Series ------------------------------------------------------------------------------------

TEST(SeriesTest, NewSeriesIsNumberedAfterTheOthersAndPlacedBeforeTheAxisIds) {
  ChartPart part = LoadChartFixture("date_axis_line.xml");
  // Zero rows remove the series but must leave the plot itself, since NewSeries needs somewhere to
  // put the next one. Numbering then starts again at 0.
  chart_automation::SetSourceData(part, {"EX1", 0, false, false});
  EXPECT_EQ(chart_automation::SeriesCount(part), 0u);
  chart_automation::NewSeries(part);
  chart_automation::NewSeries(part);
  EXPECT_EQ(chart_automation::SeriesCount(part), 2u);
  const auto xml = ParseXml(part);
  EXPECT_EQ(ValAt(xml, "//c:ser[1]/c:idx"), "0");
  EXPECT_EQ(ValAt(xml, "//c:ser[2]/c:idx"), "1");
  EXPECT_EQ(SchemaOrderFault(xml), "");
}

TEST(SeriesTest, SetsReferencesAndAName) {
  ChartPart part = LoadChartFixture("date_axis_line.xml");
  chart_automation::SetSeriesXValues(part, 1, "'EX1'!$A$2:$A$8000");
  chart_automation::SetSeriesValues(part, 1, "'EX1'!$B$2:$B$8000");
  // A literal name goes into c:tx/c:v and has to replace the c:strRef of the template, as the two
  // are alternatives within c:tx. Setting a reference likewise discards the cached points of the
  // old range.
  chart_automation::SetSeriesName(part, 1, Value("测值"));
  const auto xml = ParseXml(part);
  EXPECT_EQ(TextAt(xml, "//c:ser[1]/c:cat/c:numRef/c:f"), "'EX1'!$A$2:$A$8000");
  EXPECT_EQ(TextAt(xml, "//c:ser[1]/c:val/c:numRef/c:f"), "'EX1'!$B$2:$B$8000");
  EXPECT_EQ(CountAt(xml, "//c:ser[1]/c:cat/c:numRef/c:numCache"), 0u);
  EXPECT_EQ(TextAt(xml, "//c:ser[1]/c:tx/c:v"), "测值");
  EXPECT_EQ(CountAt(xml, "//c:ser[1]/c:tx/c:strRef"), 0u);
  EXPECT_EQ(TextAt(xml, "//c:ser[2]/c:val/c:numRef/c:f"), "Data!$C$2:$C$6"); // untouched
  EXPECT_EQ(SchemaOrderFault(xml), "");
}

TEST(SeriesTest, NamesAreWrittenAsText) {
  // Numbers are written without padding, so 5.17 stays "5.17", and a boolean becomes "TRUE". The
  // control character is dropped because XML 1.0 can't hold it. Its literal is split because
  // "\x01b" would be read as the single character 0x1B.
  const std::pair<Value, std::string> cases[] = {{Value("测值(mm)"), "测值(mm)"},
                                                 {Value(5.17), "5.17"},
                                                 {Value(std::int32_t{7}), "7"},
                                                 {Value(true), "TRUE"},
                                                 {Value("<&\"'>"), "<&\"'>"},
                                                 {Value("a\x01"
                                                        "b"),
                                                  "ab"}};
  for (const auto &[name, text] : cases) {
    ChartPart part = LoadChartFixture("pie.xml");
    chart_automation::SetSeriesName(part, 1, name);
    EXPECT_EQ(ChartStateOf(part.Model()).series[0].name, text);
    // The second check goes through written XML, where a mistake in escaping would show that the
    // model alone can't reveal.
    EXPECT_EQ(ChartStateOf(ChartPart(part.ToXml(), "again").Model()).series[0].name, text);
  }
}

TEST(SeriesTest, RefusesWhatExcelRefuses) {
  ChartPart part = LoadChartFixture("date_axis_line.xml");
  const std::string before = part.ToXml();
  // Turns a call into the operation named by its AutomationError, or "<accepted>" if nothing was
  // thrown, so a missing refusal shows up as a readable mismatch. Other exceptions pass through
  // and fail the test.
  const auto operation_of = [](auto &&call) {
    try {
      call();
    } catch (const AutomationError &e) {
      return e.operation();
    }
    return std::string("<accepted>");
  };
  // The fixture has two series, so 0 and 3 lie just outside the valid numbers 1 and 2. Empty
  // references and empty names are refused even for a valid series.
  EXPECT_EQ(operation_of([&] { chart_automation::SetSeriesValues(part, 0, "'EX1'!$B$2"); }),
            "Series.Values");
  EXPECT_EQ(operation_of([&] { chart_automation::SetSeriesValues(part, 3, "'EX1'!$B$2"); }),
            "Series.Values");
  EXPECT_EQ(operation_of([&] { chart_automation::SetSeriesXValues(part, 3, "'EX1'!$A$2"); }),
            "Series.XValues");
  EXPECT_EQ(operation_of([&] { chart_automation::SetSeriesName(part, 9, Value("x")); }),
            "Series.Name");
  EXPECT_EQ(operation_of([&] { chart_automation::SetSeriesName(part, 1, Value("")); }),
            "Series.Name");
  EXPECT_EQ(operation_of([&] { chart_automation::SetSeriesName(part, 1, Value()); }),
            "Series.Name");
  EXPECT_EQ(operation_of([&] { chart_automation::SetSeriesValues(part, 1, ""); }), "Series.Values");
  EXPECT_EQ(operation_of([&] { chart_automation::SetSeriesXValues(part, 1, ""); }),
            "Series.XValues");
  // Arguments must be checked before the document is touched: a refused call leaves the XML
  // exactly as it was.
  EXPECT_EQ(part.ToXml(), before);
}

// --- ChartWizard --------------------------------------------------------------------------------

TEST(ChartWizardTest, RemovesAndAddsTheLegend) {
  ChartPart part = LoadChartFixture("date_axis_line.xml");
  chart_automation::ChartWizard(part, ChartWizardArgument::HasLegend,
                                Value(true)); // keeps the template's
  EXPECT_EQ(ValAt(ParseXml(part), "//c:legend/c:legendPos"), "b");
  chart_automation::ChartWizard(part, ChartWizardArgument::HasLegend, Value(false));
  EXPECT_FALSE(ChartStateOf(part.Model()).has_legend);
  EXPECT_EQ(CountAt(ParseXml(part), "//c:legend"), 0u);
  // The number 1 counts as true. The old legend is gone by now, so a new one is made at the
  // default position "r" instead of the template's "b". Text that can't be read as a boolean is
  // refused.
  chart_automation::ChartWizard(part, ChartWizardArgument::HasLegend, Value(std::int32_t{1}));
  const auto xml = ParseXml(part);
  EXPECT_EQ(ValAt(xml, "//c:chart/c:legend/c:legendPos"), "r");
  EXPECT_EQ(SchemaOrderFault(xml), "");
  EXPECT_THROW(
      chart_automation::ChartWizard(part, ChartWizardArgument::HasLegend, Value("perhaps")),
      AutomationError);
}

TEST(ChartWizardTest, TitlesKeepTheTemplatesFormatting) {
  ChartPart part = LoadChartFixture("date_axis_line.xml");
  chart_automation::ChartWizard(part, ChartWizardArgument::Title,
                                Value("图6-5   混凝土坝护坦EX1测点扬压力人工测值变化过程线"));
  const auto xml = ParseXml(part);
  EXPECT_EQ(TextAt(xml, "//c:chart/c:title/c:tx/c:rich/a:p/a:r/a:t"),
            "图6-5   混凝土坝护坦EX1测点扬压力人工测值变化过程线");
  // The text is put in place of the old one; a second run would mean it had been appended. The
  // run's size and the paragraph's default bold must both survive.
  EXPECT_EQ(CountAt(xml, "//c:chart/c:title//a:r"), 1u);
  EXPECT_STREQ(xml.select_node("//c:chart/c:title//a:r/a:rPr").node().attribute("sz").value(),
               "1400");
  EXPECT_STREQ(xml.select_node("//c:chart/c:title//a:pPr/a:defRPr").node().attribute("b").value(),
               "1");
  EXPECT_EQ(ValAt(xml, "//c:chart/c:autoTitleDeleted"), "0");
  EXPECT_EQ(SchemaOrderFault(xml), "");
}

TEST(ChartWizardTest, ATitleWithoutTextTakesItsFormattingFromItsTextProperties) {
  std::string xml = ReadChartFixture("date_axis_line.xml");
  const std::size_t start = xml.find("<c:title><c:tx>");
  const std::size_t end = xml.find("</c:title>", start);
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  // Adding 10, the length of "</c:title>", makes the replacement take in the closing tag. The new
  // title has no c:tx and keeps its formatting in c:txPr, so it reads as an empty text.
  xml.replace(start, end + 10 - start,
              "<c:title><c:layout/><c:overlay val=\"0\"/><c:txPr><a:bodyPr/><a:lstStyle/><a:p>"
              "<a:pPr><a:defRPr sz=\"1800\" b=\"1\"/></a:pPr><a:endParaRPr lang=\"en-US\"/></a:p>"
              "</c:txPr></c:title>");
  ChartPart part(xml, "auto_title.xml");
  EXPECT_EQ(ChartStateOf(part.Model()).title, "");
  chart_automation::ChartWizard(part, ChartWizardArgument::Title, Value("过程线"));
  const auto written = ParseXml(part);
  EXPECT_EQ(TextAt(written, "//c:chart/c:title/c:tx/c:rich/a:p/a:r/a:t"), "过程线");
  EXPECT_STREQ(written.select_node("//c:chart/c:title/c:tx/c:rich/a:p/a:pPr/a:defRPr")
                   .node()
                   .attribute("sz")
                   .value(),
               "1800");
  // The 1800 size has to move into the new rich text, and c:txPr must then be gone, since the
  // formatting would otherwise stand in two places.
  EXPECT_EQ(CountAt(written, "//c:chart/c:title/c:txPr"), 0u);
  EXPECT_EQ(SchemaOrderFault(written), "");
}

TEST(ChartWizardTest, MakesTitlesAChartHadNone) {
  ChartPart part = LoadChartFixture("category_axis_line.xml");
  chart_automation::ChartWizard(part, ChartWizardArgument::Title, Value("Line 1\nLine 2"));
  chart_automation::ChartWizard(part, ChartWizardArgument::ValueTitle, Value("测值(mm)"));
  chart_automation::ChartWizard(part, ChartWizardArgument::CategoryTitle, Value(2008.5));
  const auto xml = ParseXml(part);
  // A line break in the text starts a new paragraph, so two lines give two a:p elements, and
  // reading joins them with "\n" again.
  EXPECT_EQ(CountAt(xml, "//c:chart/c:title/c:tx/c:rich/a:p"), 2u);
  EXPECT_EQ(ValAt(xml, "//c:chart/c:title/c:overlay"), "0");
  EXPECT_STREQ(xml.select_node("//c:valAx/c:title//a:bodyPr").node().attribute("rot").value(),
               "-5400000"); // the value axis stands upright
  // Only the value axis title is turned; on the category axis the attribute must be absent.
  EXPECT_EQ(xml.select_node("//c:catAx/c:title//a:bodyPr").node().attribute("rot").empty(), true);
  const ChartState state = ChartStateOf(part.Model());
  EXPECT_EQ(state.title, "Line 1\nLine 2");
  EXPECT_EQ(state.value_axis.title, "测值(mm)");
  EXPECT_EQ(state.category_axis.title, "2008.5");
  EXPECT_EQ(SchemaOrderFault(xml), "");
}

TEST(ChartWizardTest, AnEmptyTextRemovesTheTitle) {
  ChartPart part = LoadChartFixture("date_axis_line.xml");
  chart_automation::ChartWizard(part, ChartWizardArgument::Title, Value(""));
  chart_automation::ChartWizard(part, ChartWizardArgument::ValueTitle, Value(""));
  // An empty Value removes a title just as an empty string does. SetSeriesName differs here: it
  // refuses both.
  chart_automation::ChartWizard(part, ChartWizardArgument::CategoryTitle, Value());
  const auto xml = ParseXml(part);
  EXPECT_EQ(CountAt(xml, "//c:title"), 0u);
  // Without it a one-series chart would show the series name in its place.
  EXPECT_EQ(ValAt(xml, "//c:chart/c:autoTitleDeleted"), "1");
  EXPECT_EQ(SchemaOrderFault(xml), "");
}

// Asking for an axis title on a pie is neither an error nor a change; comparing the whole text
// shows that no stray axis or title element was added.
TEST(ChartWizardTest, AxisTitlesOfAChartWithoutAxesArePassedOver) {
  ChartPart part = LoadChartFixture("pie.xml");
  const std::string before = part.ToXml();
  chart_automation::ChartWizard(part, ChartWizardArgument::ValueTitle, Value("y"));
  chart_automation::ChartWizard(part, ChartWizardArgument::CategoryTitle, Value("x"));
  EXPECT_EQ(part.ToXml(), before);
}

TEST(ChartWizardTest, TitleTextIsEscapedAndReadsBack) {
  // The literal "&amp;" checks that an ampersand is escaped even when it already looks like an
  // entity; otherwise it would read back as a plain "&". The "]]>" is a sequence XML doesn't allow
  // unescaped in text.
  const std::string nasty = "<&\"'> ]]> &amp;";
  ChartPart part = LoadChartFixture("date_axis_line.xml");
  chart_automation::ChartWizard(part, ChartWizardArgument::Title, Value(nasty));
  chart_automation::ChartWizard(part, ChartWizardArgument::ValueTitle, Value(nasty));
  const std::string xml = part.ToXml();
  EXPECT_EQ(xml.find("<&"), std::string::npos);
  const ChartState reread = ChartStateOf(ChartPart(xml, "again").Model());
  EXPECT_EQ(reread.title, nasty);
  EXPECT_EQ(reread.value_axis.title, nasty);
}

// --- Copies and round trips ---------------------------------------------------------------------

TEST(ChartPartCopyTest, ACopyIsIndependent) {
  ChartPart original = LoadChartFixture("date_axis_line.xml");
  // Changing the copy must leave the original's title and its two series alone, so the document
  // has to be duplicated and not shared.
  ChartPart copy = original;
  chart_automation::ChartWizard(copy, ChartWizardArgument::Title, Value("copy"));
  chart_automation::NewSeries(copy);
  EXPECT_EQ(ChartStateOf(original.Model()).title, "Template title");
  EXPECT_EQ(chart_automation::SeriesCount(original), 2u);
  ChartPart assigned = LoadChartFixture("pie.xml");
  // The target already holds a pie, so assignment must replace its content completely.
  assigned = copy;
  EXPECT_EQ(ChartStateOf(assigned.Model()).title, "copy");
  // After this no series is left to copy from, so the circle found below can come only from
  // formatting that the part keeps apart from its document and that copying and assigning carry
  // along.
  chart_automation::SetSourceData(assigned, {"EX1", 0, false, false});
  chart_automation::NewSeries(assigned); // the model series came along with the copy
  EXPECT_EQ(ValAt(ParseXml(assigned), "//c:ser/c:marker/c:symbol"), "circle");
  // Two template series and the one added make three; emptying the assigned part didn't reach back
  // into its source.
  EXPECT_EQ(chart_automation::SeriesCount(copy), 3u);
}

} // namespace
} // namespace trevallo::workbook
