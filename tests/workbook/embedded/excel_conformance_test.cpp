// What a strict reader of packages (Excel) checks before it opens a saved workbook without offering
// to repair it: part names, content types, relationships, the sheet list and what refers to it,
// the extended properties' counts, and each chart's axes and series numbers. The checks read the
// saved zip directly with libzip and pugixml, not through the engine's own reader.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

#include "engine/batch_run.h"
#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/embedded/embedded_application.h"
#include "workbook/model/errors.h"
#include "workbook/xlsx/workbook_part_writer.h"
#include "workbook/xlsx/worksheet_writer.h"

namespace trevallo::workbook {
namespace {

using core_testing::EntryNames;
using core_testing::Fixture;
using core_testing::ReadRawEntry;
using core_testing::ScratchFolder;

constexpr const char *kMainWorkbook =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
constexpr const char *kMacroWorkbook = "application/vnd.ms-excel.sheet.macroEnabled.main+xml";

std::string Lower(std::string text) {
  for (char &c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string_view Local(const pugi::xml_node &node) {
  const std::string_view name = node.name();
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node Kid(const pugi::xml_node &parent, std::string_view local) {
  for (pugi::xml_node child : parent.children()) {
    if (child.type() == pugi::node_element && Local(child) == local) return child;
  }
  return {};
}

std::vector<pugi::xml_node> Kids(const pugi::xml_node &parent, std::string_view local) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node child : parent.children()) {
    if (child.type() == pugi::node_element && Local(child) == local) out.push_back(child);
  }
  return out;
}

// An attribute by local name (r:id whatever the prefix).
pugi::xml_attribute Attr(const pugi::xml_node &node, std::string_view local) {
  for (pugi::xml_attribute a : node.attributes()) {
    const std::string_view name = a.name();
    const auto colon = name.find(':');
    if ((colon == std::string_view::npos ? name : name.substr(colon + 1)) == local) return a;
  }
  return {};
}

// The UTF-16 length of UTF-8 text, as Excel counts a sheet name.
std::size_t Utf16Length(const std::string &text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;
    n += c >= 0xF0 ? 2 : 1;
  }
  return n;
}

struct Rel {
  std::string type; // last segment of the type URI
  std::string target_part;
  bool external = false;
};

class Package {
public:
  explicit Package(const std::string &path) : path_(path) {
    for (const std::string &name : EntryNames(path)) {
      names_.push_back(name);
      by_lower_[Lower(name)].push_back(name);
    }
  }

  const std::vector<std::string> &names() const { return names_; }
  // The stored name of a part, found ignoring case as a reader must; "" when missing.
  std::string Stored(const std::string &part) const {
    auto it = by_lower_.find(Lower(part));
    return it == by_lower_.end() ? "" : it->second.front();
  }
  std::size_t CopiesOf(const std::string &part) const {
    auto it = by_lower_.find(Lower(part));
    return it == by_lower_.end() ? 0 : it->second.size();
  }
  std::string Read(const std::string &part) const {
    const std::string stored = Stored(part);
    if (stored.empty()) return "";
    return ReadRawEntry(path_, stored)->data;
  }
  bool Parse(const std::string &part, pugi::xml_document &doc) const {
    const std::string xml = Read(part);
    return !xml.empty() && doc.load_string(xml.c_str());
  }

  std::map<std::string, Rel> RelsOf(const std::string &part) const {
    const auto slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    pugi::xml_document doc;
    std::map<std::string, Rel> rels;
    if (!Parse(folder + "_rels/" + file + ".rels", doc)) return rels;
    for (pugi::xml_node r : Kids(doc.document_element(), "Relationship")) {
      Rel rel;
      const std::string type = r.attribute("Type").value();
      rel.type = type.substr(type.rfind('/') + 1);
      rel.external = std::string_view(r.attribute("TargetMode").value()) == "External";
      rel.target_part = rel.external ? "" : Resolve(folder, r.attribute("Target").value());
      rels[r.attribute("Id").value()] = rel;
    }
    return rels;
  }

private:
  static std::string Resolve(const std::string &folder, const std::string &target) {
    std::vector<std::string> segments;
    std::string text = target.rfind('/', 0) == 0 ? target.substr(1) : folder + target;
    std::string segment;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (i == text.size() || text[i] == '/') {
        if (segment == "..") {
          if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
          segments.push_back(segment);
        }
        segment.clear();
      } else {
        segment += text[i];
      }
    }
    std::string out;
    for (const auto &s : segments)
      out += (out.empty() ? "" : "/") + s;
    return out;
  }

  std::string path_;
  std::vector<std::string> names_;
  std::map<std::string, std::vector<std::string>> by_lower_;
};

// Every fault found, one line each; empty when a strict reader would open the package as it is.
std::vector<std::string> PackageFaults(const std::string &path) {
  std::vector<std::string> faults;
  auto fault = [&](const std::string &text) { faults.push_back(text); };
  const Package package(path);

  // Part names: one part per name ignoring case, no absolute or backslashed entry names.
  for (const std::string &name : package.names()) {
    if (package.CopiesOf(name) > 1) fault("two parts named " + name + " ignoring case");
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) {
      fault("entry name " + name);
    }
  }

  // Content types: one override per part, each for a part that exists; every part typed.
  pugi::xml_document types;
  if (!package.Parse("[Content_Types].xml", types)) return {"no [Content_Types].xml"};
  std::map<std::string, std::string> overrides; // lower-case part name → type
  std::set<std::string> defaults;
  for (pugi::xml_node node : types.document_element().children()) {
    if (Local(node) == "Default") defaults.insert(Lower(node.attribute("Extension").value()));
    if (Local(node) != "Override") continue;
    std::string part = node.attribute("PartName").value();
    if (part.rfind('/', 0) == 0) part.erase(0, 1);
    if (!overrides.emplace(Lower(part), node.attribute("ContentType").value()).second) {
      fault("two overrides for " + part);
    }
    if (package.Stored(part).empty()) fault("override for missing part " + part);
  }
  for (const std::string &name : package.names()) {
    if (name == "[Content_Types].xml" || name.back() == '/') continue;
    const auto dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : Lower(name.substr(dot + 1));
    if (!overrides.count(Lower(name)) && !defaults.count(extension)) {
      fault("no content type for " + name);
    }
  }
  auto type_of = [&](const std::string &part) {
    auto it = overrides.find(Lower(part));
    return it == overrides.end() ? std::string() : it->second;
  };

  // Relationships: every internal target exists.
  for (const std::string &name : package.names()) {
    if (name.size() < 5 || name.substr(name.size() - 5) != ".rels") continue;
    const auto at = name.find("_rels/");
    const std::string source = name.substr(0, at) + name.substr(at + 6, name.size() - at - 11);
    if (!source.empty() && package.Stored(source).empty()) {
      fault("relationships of missing part " + source);
    }
    for (const auto &[id, rel] : package.RelsOf(source)) {
      if (!rel.external && package.Stored(rel.target_part).empty()) {
        fault(name + " " + id + " targets missing " + rel.target_part);
      }
    }
  }

  // The workbook part and its sheet list.
  std::string workbook_part;
  for (const auto &[id, rel] : package.RelsOf("")) {
    if (rel.type == "officeDocument") workbook_part = rel.target_part;
  }
  pugi::xml_document workbook;
  if (workbook_part.empty() || !package.Parse(workbook_part, workbook)) {
    fault("no workbook part");
    return faults;
  }
  const std::string main_type = type_of(workbook_part);
  const std::string extension = Lower(path.substr(path.rfind('.')));
  if (extension == ".xlsx" && main_type != kMainWorkbook) fault(".xlsx holding " + main_type);
  if (extension == ".xlsm" && main_type != kMacroWorkbook) fault(".xlsm holding " + main_type);

  const auto workbook_rels = package.RelsOf(workbook_part);
  const pugi::xml_node root = workbook.document_element();
  std::vector<std::string> sheet_names;
  std::set<std::string> lower_names, sheet_ids, rel_ids;
  std::vector<std::pair<std::string, std::string>> charts; // sheet name, chartsheet part
  for (pugi::xml_node sheet : Kids(Kid(root, "sheets"), "sheet")) {
    const std::string name = sheet.attribute("name").value();
    sheet_names.push_back(name);
    if (!lower_names.insert(Lower(name)).second) fault("sheet name twice: " + name);
    if (name.empty() || Utf16Length(name) > 31) fault("sheet name length: " + name);
    if (!sheet_ids.insert(sheet.attribute("sheetId").value()).second) fault("sheetId twice");
    const std::string rid = Attr(sheet, "id").value();
    if (!rel_ids.insert(rid).second) fault("r:id twice: " + rid);
    auto rel = workbook_rels.find(rid);
    if (rel == workbook_rels.end()) {
      fault("sheet " + name + " has no relationship");
      continue;
    }
    const std::string &kind = rel->second.type;
    const std::string type = type_of(rel->second.target_part);
    if (kind == "chartsheet") {
      charts.emplace_back(name, rel->second.target_part);
      if (type != "application/vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml") {
        fault("chart sheet " + name + " typed " + type);
      }
    } else if (kind == "worksheet" &&
               type !=
                   "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml") {
      fault("worksheet " + name + " typed " + type);
    }
  }
  const long count = static_cast<long>(sheet_names.size());
  for (pugi::xml_node name : Kids(Kid(root, "definedNames"), "definedName")) {
    const pugi::xml_attribute local = name.attribute("localSheetId");
    if (local && (local.as_int(-1) < 0 || local.as_int(-1) >= count)) {
      fault(std::string("definedName ") + name.attribute("name").value() +
            " localSheetId out of range");
    }
  }
  for (pugi::xml_node view : Kids(Kid(root, "bookViews"), "workbookView")) {
    for (const char *a : {"activeTab", "firstSheet"}) {
      if (view.attribute(a) && view.attribute(a).as_int(-1) >= count)
        fault(std::string(a) + " out of range");
    }
  }

  // The extended properties: counts of HeadingPairs add up to TitlesOfParts.
  for (const auto &[id, rel] : package.RelsOf("")) {
    pugi::xml_document app;
    if (rel.type != "extended-properties" || !package.Parse(rel.target_part, app)) continue;
    const pugi::xml_node pairs = Kid(Kid(app.document_element(), "HeadingPairs"), "vector");
    const pugi::xml_node titles = Kid(Kid(app.document_element(), "TitlesOfParts"), "vector");
    if (!pairs != !titles) fault("HeadingPairs without TitlesOfParts or the other way");
    if (!pairs) continue;
    long sum = 0, pair_items = 0, title_items = 0;
    for (pugi::xml_node variant : pairs.children()) {
      ++pair_items;
      if (pugi::xml_node n = Kid(variant, "i4")) sum += n.text().as_int();
    }
    for (pugi::xml_node title : titles.children()) {
      (void)title;
      ++title_items;
    }
    if (pairs.attribute("size").as_int(-1) != pair_items) fault("HeadingPairs size");
    if (titles.attribute("size").as_int(-1) != title_items) fault("TitlesOfParts size");
    if (sum != title_items)
      fault("HeadingPairs counts " + std::to_string(sum) + " titles of " +
            std::to_string(title_items));
  }

  // Chart sheets: sheetViews and a drawing; each drawing's chart with paired, existing axes and
  // series numbers used once.
  for (const auto &[name, part] : charts) {
    pugi::xml_document sheet;
    if (!package.Parse(part, sheet)) {
      fault("chart sheet " + name + " unreadable");
      continue;
    }
    if (!Kid(Kid(sheet.document_element(), "sheetViews"), "sheetView")) {
      fault("chart sheet " + name + " without sheetViews");
    }
    const pugi::xml_node drawing = Kid(sheet.document_element(), "drawing");
    const auto sheet_rels = package.RelsOf(part);
    auto drawing_rel = sheet_rels.find(Attr(drawing, "id").value());
    if (!drawing || drawing_rel == sheet_rels.end()) {
      fault("chart sheet " + name + " without its drawing");
      continue;
    }
    for (const auto &[rid, rel] : package.RelsOf(drawing_rel->second.target_part)) {
      pugi::xml_document chart;
      if (rel.type != "chart") continue;
      if (!package.Parse(rel.target_part, chart)) {
        fault("chart of " + name + " unreadable");
        continue;
      }
      const pugi::xml_node plot = Kid(Kid(chart.document_element(), "chart"), "plotArea");
      std::set<std::string> axes;
      std::map<std::string, std::string> crossing;
      for (pugi::xml_node child : plot.children()) {
        const auto local = Local(child);
        if (local == "catAx" || local == "dateAx" || local == "valAx" || local == "serAx") {
          axes.insert(Kid(child, "axId").attribute("val").value());
          crossing[Kid(child, "axId").attribute("val").value()] =
              Kid(child, "crossAx").attribute("val").value();
        }
      }
      std::set<std::string> idx, order;
      for (pugi::xml_node group : plot.children()) {
        const auto local = Local(group);
        if (local.size() < 5 || local.substr(local.size() - 5) != "Chart") continue;
        const auto ids = Kids(group, "axId");
        const bool pie = local == "pieChart" || local == "doughnutChart" || local == "ofPieChart" ||
                         local == "pie3DChart";
        if (!pie && ids.size() < 2)
          fault("chart of " + name + ": " + std::string(local) + " axIds");
        for (const auto &id : ids) {
          if (!axes.count(id.attribute("val").value()))
            fault("chart of " + name + ": axId to no axis");
        }
        for (pugi::xml_node series : Kids(group, "ser")) {
          if (!idx.insert(Kid(series, "idx").attribute("val").value()).second) {
            fault("chart of " + name + ": c:idx twice");
          }
          if (!order.insert(Kid(series, "order").attribute("val").value()).second) {
            fault("chart of " + name + ": c:order twice");
          }
        }
      }
      for (const auto &[id, crossed] : crossing) {
        if (!axes.count(crossed)) fault("chart of " + name + ": crossAx to no axis");
      }
    }
  }
  return faults;
}

std::string Joined(const std::vector<std::string> &lines) {
  std::string out;
  for (const auto &line : lines)
    out += line + "\n";
  return out;
}

std::vector<std::string> SheetList(const std::string &path) {
  const Package package(path);
  std::string workbook_part;
  for (const auto &[id, rel] : package.RelsOf("")) {
    if (rel.type == "officeDocument") workbook_part = rel.target_part;
  }
  pugi::xml_document workbook;
  package.Parse(workbook_part, workbook);
  std::vector<std::string> names;
  for (pugi::xml_node sheet : Kids(Kid(workbook.document_element(), "sheets"), "sheet")) {
    names.emplace_back(sheet.attribute("name").value());
  }
  return names;
}

// The run on `data` with the sample template, saved to `output`.
void RunAndSave(const std::string &data, const std::string &output,
                const std::string &chart_template = Fixture("xlsx/template.xltx")) {
  EmbeddedApplication engine;
  FixedChartRunFields fields(ChartRunSettings{});
  std::unique_ptr<trevallo::Workbook> result;
  RunBatch(SourcePaths{chart_template, data}, fields, engine.Factory(), {}, &result);
  EmbeddedApplication::ResultOf(*result).SaveAs(output);
}

struct SaveCase {
  const char *data;   // under tests/fixtures/
  const char *output; // file name of the result
  const char *chart_template = "xlsx/template.xltx";
};

class SavedPackage : public testing::TestWithParam<SaveCase> {};

TEST_P(SavedPackage, OpensWithoutRepair) {
  ScratchFolder folder;
  const std::string out = folder.Path(GetParam().output);
  RunAndSave(Fixture(GetParam().data), out, Fixture(GetParam().chart_template));
  EXPECT_EQ(Joined(PackageFaults(out)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SavedPackage,
    testing::Values(
        SaveCase{"xlsx/data3.xlsx", "data3.xlsx"},
        SaveCase{"xlsx/openpyxl_data.xlsx", "openpyxl.xlsx"},
        SaveCase{"xlsx/macros.xlsm", "macros.xlsx"}, SaveCase{"xlsx/macros.xlsm", "macros.xlsm"},
        SaveCase{"xlsx/mixed_case_parts.xlsx", "mixed.xlsx"},
        SaveCase{"xlsx/rels_by_override.xlsx", "rels_override.xlsx"},
        SaveCase{"xls/lo_cells.xls", "legacy.xlsx"},
        // Charts with their style and colour parts; a template's own openpyxl chart.
        SaveCase{"xlsx/data3.xlsx", "styled.xlsx", "xlsx/template_styled.xltx"},
        SaveCase{"xls/lo_date1904.xls", "styled1904.xlsx", "xlsx/template_styled.xltx"},
        SaveCase{"xlsx/data3.xlsx", "openpyxl_chart.xlsx", "xlsx/openpyxl_cells.xlsx"},
        SaveCase{"../../samples/data.xlsx", "sample.xlsx", "../../samples/template.xltx"},
        // Charts of Excel 97-2003 templates, written anew from their records; charts that
        // LibreOffice embedded in a worksheet, made chart sheets.
        SaveCase{"xlsx/data3.xlsx", "legacy_line.xlsx", "templates/styled_line.xlt"},
        SaveCase{"xlsx/data3.xlsx", "legacy_column.xlsx", "templates/plain_column.xlt"},
        SaveCase{"xlsx/data3.xlsx", "legacy_bar.xlsx", "templates/plain_bar.xlt"},
        SaveCase{"xlsx/data3.xlsx", "legacy_area.xlsx", "templates/plain_area.xlt"},
        SaveCase{"xlsx/data3.xlsx", "embedded_xltx.xlsx", "templates/lo_embedded.xltx"},
        SaveCase{"xls/lo_cells.xls", "embedded_xls.xlsx", "templates/lo_embedded.xls"},
        // A macro-enabled name wants the macro-enabled content type, macros or not.
        SaveCase{"xlsx/data3.xlsx", "data3.xlsm"}, SaveCase{"xls/lo_cells.xls", "legacy.xlsm"},
        // Legacy workbooks that keep their look: comments with their drawings, styles, names.
        SaveCase{"xls/look/gnumeric_look.xls", "gnumeric_look.xlsx"},
        SaveCase{"xls/look/lo_look.xls", "lo_look.xlsx"},
        SaveCase{"xls/look/writeexcel_look.xls", "writeexcel_look.xlsx"}),
    [](const testing::TestParamInfo<SaveCase> &info) {
      std::string name = std::to_string(info.index) + "_" + info.param.output;
      for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// Parts stored under names that differ in case from those the relationships give are replaced
// where they are, so the saved package has one workbook part: the edited one.
TEST(SavedPackage, ReplacesPartsStoredInAnotherCase) {
  ScratchFolder folder;
  const std::string out = folder.Path("mixed.xlsx");
  RunAndSave(Fixture("xlsx/mixed_case_parts.xlsx"), out);
  const auto names = EntryNames(out);
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string &n) { return Lower(n) == "xl/workbook.xml"; }),
            1);
  EXPECT_EQ(SheetList(out), (std::vector<std::string>{"EX1图", "EX1", "EX2图", "EX2"}));
  const Package package(out);
  pugi::xml_document app;
  ASSERT_TRUE(package.Parse("docProps/app.xml", app));
  EXPECT_EQ(Kid(Kid(app.document_element(), "TitlesOfParts"), "vector").attribute("size").as_int(),
            4);
}

} // namespace
} // namespace trevallo::workbook

namespace trevallo::workbook {
namespace {

// Excel checks a file's format against its extension: a package saved as .xls or as a template
// would be refused or questioned on opening, so it is not written at all.
TEST(SavedPackage, RefusesAnExtensionExcelWouldQuestion) {
  EmbeddedApplication engine;
  FixedChartRunFields fields(ChartRunSettings{});
  const std::string data = Fixture("xlsx/data3.xlsx");
  std::unique_ptr<trevallo::Workbook> result;
  RunBatch(SourcePaths{Fixture("xlsx/template.xltx"), data}, fields, engine.Factory(), {}, &result);
  ScratchFolder folder;
  for (const char *name : {"result.xls", "result.xltx", "result.xltm", "result", "result.csv"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(EmbeddedApplication::ResultOf(*result).SaveAs(folder.Path(name)), SaveError);
    EXPECT_TRUE(folder.Entries().empty());
  }
  for (const char *name : {"result.xlsx", "RESULT.XLSX", "result.xlsm"}) {
    SCOPED_TRACE(name);
    EmbeddedApplication::ResultOf(*result).SaveAs(folder.Path(name));
    EXPECT_EQ(Joined(PackageFaults(folder.Path(name))), "");
  }
}

} // namespace
} // namespace trevallo::workbook

namespace trevallo::workbook {
namespace {

// A number the file held that is no finite number (a damaged .xls can say so) is written as the
// error value Excel shows for it: a cell value must be a number Excel can read back.
TEST(SavedWorksheet, WritesNoNumberItCannotRead) {
  Worksheet sheet;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const double value : {nan, inf, -inf, 2.5, -0.0, 1e-300}) {
    sheet.cells.push_back(Cell{static_cast<std::uint32_t>(sheet.cells.size()), 0, value, false});
  }
  SharedStringTable strings;
  NumberFormatStyles styles;
  const std::string xml = WorksheetXml(sheet, {}, strings, styles);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml.c_str())) << xml;
  std::vector<std::string> written;
  for (const pugi::xpath_node &c : doc.select_nodes("//*[local-name()='c']")) {
    const std::string type = c.node().attribute("t").value();
    const std::string text = Kid(c.node(), "v").text().get();
    if (type.empty()) {
      char *end = nullptr;
      const double number = std::strtod(text.c_str(), &end);
      EXPECT_TRUE(*end == '\0' && std::isfinite(number)) << text;
    }
    written.push_back(type + ":" + text);
  }
  EXPECT_EQ(written,
            (std::vector<std::string>{"e:#NUM!", "e:#NUM!", "e:#NUM!", ":2.5", ":-0", ":1e-300"}));
}

} // namespace
} // namespace trevallo::workbook

namespace trevallo::workbook {
namespace {

// Texts of a workbook written anew come back as they were: blanks at either end are marked to be
// kept (Excel trims them otherwise), and a carriage return survives the line-end rule of XML.
TEST(SavedWorksheet, SharedTextsKeepTheirBlanks) {
  const std::vector<std::string> texts = {" lead", "trail ", "\ttab", "tab\t",       "line\n",
                                          "cr\r",  "a\r\nb", "\t",    "inner  space"};
  SharedStringTable strings;
  for (const std::string &text : texts)
    strings.IndexOf(text);
  const std::string xml = strings.ToXml();
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml.c_str(), pugi::parse_default | pugi::parse_ws_pcdata)) << xml;
  std::size_t i = 0;
  for (const pugi::xpath_node &t : doc.select_nodes("//*[local-name()='t']")) {
    ASSERT_LT(i, texts.size());
    const std::string &text = texts[i++];
    SCOPED_TRACE(text);
    EXPECT_EQ(t.node().text().get(), text);
    const bool edges = std::isspace(static_cast<unsigned char>(text.front())) ||
                       std::isspace(static_cast<unsigned char>(text.back()));
    EXPECT_EQ(std::string(t.node().attribute("xml:space").value()), edges ? "preserve" : "");
  }
  EXPECT_EQ(i, texts.size());
}

} // namespace
} // namespace trevallo::workbook

namespace trevallo::workbook {
namespace {

// firstSheet is where the sheet tab bar starts. The chart sheets that go in before a sheet start
// with it, so a bar that showed the first tab still shows the first tab, the new chart sheet.
TEST(SavedWorkbookPart, TabBarStartsWithTheChartsBeforeItsFirstSheet) {
  struct Case {
    int first_sheet; // in the source's order A, B, C
    int expected;    // in the saved order A图, A, B图, B, C
  };
  const std::vector<SheetPlacement> order = {{"A图", "rId8", false},
                                             {"A", "rId1", true},
                                             {"B图", "rId9", false},
                                             {"B", "rId2", true},
                                             {"C", "rId3", true}};
  for (const Case &c : {Case{0, 0}, Case{1, 2}, Case{2, 4}}) {
    SCOPED_TRACE(c.first_sheet);
    const std::string source =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<bookViews><workbookView firstSheet=\"" +
        std::to_string(c.first_sheet) +
        "\" activeTab=\"2\"/></bookViews><sheets><sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/>"
        "<sheet name=\"B\" sheetId=\"2\" r:id=\"rId2\"/><sheet name=\"C\" sheetId=\"3\" "
        "r:id=\"rId3\"/></sheets></workbook>";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(EditedWorkbookXml(source, order, "book.xlsx").c_str()));
    const pugi::xml_node view = doc.child("workbook").child("bookViews").child("workbookView");
    EXPECT_EQ(view.attribute("firstSheet").as_int(-1), c.expected);
    EXPECT_EQ(view.attribute("activeTab").as_int(-1), 4) << "the active tab stays on C";
  }
}

} // namespace
} // namespace trevallo::workbook
