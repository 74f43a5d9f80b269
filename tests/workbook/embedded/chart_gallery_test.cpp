// Every template of the chart gallery (tests/fixtures/chart_gallery, written by XlsxWriter,
// openpyxl, LibreOffice and by hand) through the whole run: the result's chart part is the
// template's chart part, element by element, but for what the run sets. The two parts are read
// straight from the packages (libzip, pugixml), never through the chart model or its writer.
//
// What the run sets, by the operations it performs:
// - the data (SetSourceData, NewSeries, XValues, Values, Name): the series' name and data
//   (c:tx, c:cat, c:val, c:xVal, c:yVal with their caches), their c:idx and c:order, the series
//   beyond the first, which the data replace, and with them a later chart group the data left
//   without series, with the axes only it used (as Excel drops an emptied secondary plot);
// - the titles (ChartWizard): the chart's and the two primary axes' title texts (c:tx), a title
//   made where the template had none, c:autoTitleDeleted, and the legend (HasLegend false);
// - the primary axes' scale (the axis steps): c:min, c:max, c:majorUnit, c:minorUnit, the time
//   units, c:crosses/c:crossesAt, c:crossBetween, the category axis' orientation
//   (ReversePlotOrder) and its becoming a date axis (c:dateAx, c:auto, and what a c:catAx has
//   that a c:dateAx cannot hold: c:lblAlgn, c:tickLblSkip, c:tickMarkSkip, c:noMultiLvlLbl);
// - c:date1904, the date system of the data workbook the chart now sits in.
// The value axis' orientation, log base and display units are the template's: the run sets its
// bounds and major unit only.
//
// Legacy templates (.xls, .xlt) have no chart part to compare: their chart model is compared with
// the result's instead, on what the run leaves.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "engine/batch_run.h"
#include "tests/support/case_names.h"
#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/chart/chart_model.h"
#include "workbook/embedded/embedded_application.h"
#include "workbook/open/open_workbook.h"

namespace trevallo::workbook {
namespace {

using core_testing::Fixture;
using core_testing::ReadRawEntry;
using core_testing::ScratchFolder;

// --- The packages -------------------------------------------------------------------------------

std::string_view Local(const pugi::xml_node &node) {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node Child(const pugi::xml_node &node, std::string_view local) {
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element && Local(child) == local) return child;
  return {};
}

std::string Attribute(const pugi::xml_node &node, std::string_view local) {
  for (pugi::xml_attribute a : node.attributes()) {
    const std::string_view name = a.name();
    const std::size_t colon = name.find(':');
    if ((colon == std::string_view::npos ? name : name.substr(colon + 1)) == local)
      return a.value();
  }
  return "";
}

std::string Entry(const std::string &zip, const std::string &name) {
  const auto entry = ReadRawEntry(zip, name);
  if (!entry) throw std::runtime_error(zip + " holds no " + name);
  return entry->data;
}

pugi::xml_document Xml(const std::string &zip, const std::string &name) {
  pugi::xml_document document;
  const std::string text = Entry(zip, name);
  if (!document.load_buffer(text.data(), text.size())) {
    throw std::runtime_error(name + " of " + zip + " is no XML");
  }
  return document;
}

// A part's relationships: id → (type's last word, target part name).
std::map<std::string, std::pair<std::string, std::string>> Relationships(const std::string &zip,
                                                                         const std::string &part) {
  const std::size_t slash = part.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
  const std::string rels = folder + "_rels/" + part.substr(slash + 1) + ".rels";
  std::map<std::string, std::pair<std::string, std::string>> found;
  if (!ReadRawEntry(zip, rels)) return found;
  const pugi::xml_document document = Xml(zip, rels);
  for (pugi::xml_node r : document.document_element().children()) {
    std::string target = Attribute(r, "Target");
    const std::string type = Attribute(r, "Type");
    target = target.front() == '/'
                 ? target.substr(1)
                 : std::filesystem::path(folder + target).lexically_normal().generic_string();
    found[Attribute(r, "Id")] = {type.substr(type.rfind('/') + 1), target};
  }
  return found;
}

// The chart part of a sheet's drawing that comes first in drawing order, or "".
std::string FirstChartOfSheet(const std::string &zip, const std::string &sheet) {
  for (const auto &[id, rel] : Relationships(zip, sheet)) {
    if (rel.first != "drawing") continue;
    const auto charts = Relationships(zip, rel.second);
    const pugi::xml_document drawing = Xml(zip, rel.second);
    for (pugi::xml_node anchor : drawing.document_element().children()) {
      const pugi::xml_node chart = anchor.find_node([](const pugi::xml_node &n) {
        return Local(n) == "chart" && !Attribute(n, "id").empty();
      });
      if (chart) return charts.at(Attribute(chart, "id")).second;
    }
  }
  return "";
}

// The chart a run copies: that of the first chart sheet, else the first chart of the first
// worksheet holding one.
std::string FirstChartPart(const std::string &zip) {
  std::string workbook;
  for (const auto &[id, rel] : Relationships(zip, ""))
    if (rel.first == "officeDocument") workbook = rel.second;
  const auto sheets = Relationships(zip, workbook);
  const pugi::xml_document book = Xml(zip, workbook);
  std::vector<std::pair<std::string, std::string>> ordered; // (kind, part)
  for (pugi::xml_node sheet : Child(book.document_element(), "sheets").children()) {
    ordered.push_back(sheets.at(Attribute(sheet, "id")));
  }
  for (const auto &[kind, part] : ordered)
    if (kind == "chartsheet") return FirstChartOfSheet(zip, part);
  for (const auto &[kind, part] : ordered) {
    const std::string chart = FirstChartOfSheet(zip, part);
    if (!chart.empty()) return chart;
  }
  throw std::runtime_error(zip + " holds no chart");
}

// --- The comparison -------------------------------------------------------------------------

bool IsAxis(std::string_view local) {
  return local == "catAx" || local == "dateAx" || local == "valAx" || local == "serAx";
}
bool IsGroup(std::string_view local) {
  return local.size() > 5 && local.substr(local.size() - 5) == "Chart" && local != "chart";
}

std::vector<pugi::xml_node> Elements(const pugi::xml_node &node) {
  std::vector<pugi::xml_node> found;
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element) found.push_back(child);
  return found;
}

std::vector<std::string> AxisIds(const pugi::xml_node &group) {
  std::vector<std::string> ids;
  for (pugi::xml_node child : Elements(group))
    if (Local(child) == "axId") ids.push_back(Attribute(child, "val"));
  return ids;
}

std::string Text(const pugi::xml_node &node) {
  std::string text;
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
      text += child.value();
  const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
  while (!text.empty() && blank(text.back()))
    text.pop_back();
  const auto first = std::find_if_not(text.begin(), text.end(), blank);
  return std::string(first, text.end());
}

std::map<std::string, std::string> Attributes(const pugi::xml_node &node) {
  std::map<std::string, std::string> found;
  for (pugi::xml_attribute a : node.attributes()) {
    const std::string name = a.name();
    if (name == "xmlns" || name.rfind("xmlns:", 0) == 0) continue;
    found[name.substr(name.find(':') == std::string::npos ? 0 : name.find(':') + 1)] = a.value();
  }
  return found;
}

// The role a primary axis plays for the run's axis steps.
enum class Role { Untouched, Category, Value };

class PartComparison {
public:
  std::vector<std::string> faults;

  void ChartSpace(const pugi::xml_node &t, const pugi::xml_node &r) {
    const pugi::xml_node groups = Child(Child(t, "chart"), "plotArea");
    const std::vector<pugi::xml_node> all = Elements(groups);
    const auto first =
        std::find_if(all.begin(), all.end(), [](auto &n) { return IsGroup(Local(n)); });
    if (first != all.end()) {
      const auto ids = AxisIds(*first);
      // As the axis steps find them: the category axis is the first category or date axis of the
      // first group, else (a scatter chart) its first axis; the value axis is its other value axis.
      for (const std::string &id : ids) {
        const pugi::xml_node axis = AxisById(groups, id);
        if (Local(axis) == "catAx" || Local(axis) == "dateAx") {
          roles_[id] = Role::Category;
          break;
        }
      }
      if (roles_.empty() && !ids.empty()) roles_[ids.front()] = Role::Category;
      for (const std::string &id : ids) {
        if (!roles_.count(id) && Local(AxisById(groups, id)) == "valAx") {
          roles_[id] = Role::Value;
          break;
        }
      }
    }
    Element(t, r, "chartSpace");
  }

private:
  std::map<std::string, Role> roles_;

  static pugi::xml_node AxisById(const pugi::xml_node &plot_area, const std::string &id) {
    for (pugi::xml_node child : Elements(plot_area))
      if (IsAxis(Local(child)) && Attribute(Child(child, "axId"), "val") == id) return child;
    return {};
  }

  void Fault(const std::string &path, const std::string &what) {
    faults.push_back(path + ": " + what);
  }

  // The children of `node` the run sets, by the element's name and place.
  std::set<std::string> RunSet(const pugi::xml_node &node, Role role) const {
    const std::string_view local = Local(node);
    if (local == "chartSpace") return {"date1904"};
    if (local == "chart") return {"autoTitleDeleted", "legend"};
    if (local == "title") return {"tx"};
    if (local == "ser") return {"idx", "order", "tx", "cat", "val", "xVal", "yVal"};
    if (IsAxis(local) && role != Role::Untouched) {
      return {"crosses",      "crossesAt",     "crossBetween",  "majorUnit", "minorUnit",
              "baseTimeUnit", "majorTimeUnit", "minorTimeUnit", "auto"};
    }
    if (local == "scaling" && role == Role::Category) return {"min", "max", "orientation"};
    if (local == "scaling" && role == Role::Value) return {"min", "max"};
    return {};
  }

  Role RoleOf(const pugi::xml_node &axis) const {
    const auto found = roles_.find(Attribute(Child(axis, "axId"), "val"));
    return found == roles_.end() ? Role::Untouched : found->second;
  }

  static std::string Step(const pugi::xml_node &node) {
    std::string step(Local(node));
    if (IsAxis(Local(node))) step += "[axId " + Attribute(Child(node, "axId"), "val") + "]";
    return step;
  }

  void Element(const pugi::xml_node &t, const pugi::xml_node &r, const std::string &path,
               Role role = Role::Untouched) {
    const bool date_made = role == Role::Category && Local(t) == "catAx" && Local(r) == "dateAx";
    if (Local(t) != Local(r) && !date_made) {
      return Fault(path, "the template has c:" + std::string(Local(t)) +
                             ", the result c:" + std::string(Local(r)));
    }
    const auto ta = Attributes(t), ra = Attributes(r);
    for (const auto &[name, value] : ta) {
      const auto found = ra.find(name);
      if (found == ra.end())
        Fault(path + "@" + name, "missing in the result");
      else if (found->second != value)
        Fault(path + "@" + name, "“" + value + "” became “" + found->second + "”");
    }
    for (const auto &[name, value] : ra)
      if (!ta.count(name)) Fault(path + "@" + name, "added by the run (“" + value + "”)");
    if (Text(t) != Text(r)) Fault(path, "text “" + Text(t) + "” became “" + Text(r) + "”");
    if (Local(t) == "plotArea") return PlotArea(t, r, path);
    if (IsGroup(Local(t))) return Group(t, r, path);
    if (Local(t) == "title") TitleLook(t, r, path);
    // What a text category axis has that a date axis cannot hold goes with the change.
    if (date_made) {
      return Children(t, r, path, role,
                      {"lblAlgn", "noMultiLvlLbl", "tickLblSkip", "tickMarkSkip"});
    }
    Children(t, r, path, role);
  }

  // A title's text is the run's, its look the template's: the text body's properties and the
  // first paragraph's defaults and first run's properties (the font the new text is shown in).
  void TitleLook(const pugi::xml_node &t, const pugi::xml_node &r, const std::string &path) {
    const pugi::xml_node tr = Child(Child(t, "tx"), "rich"), rr = Child(Child(r, "tx"), "rich");
    if (!tr) return; // a title taken from a cell, or the application's own text
    if (!rr) return Fault(path + "/tx/rich", "the title's text body is gone");
    const std::string rich = path + "/tx/rich";
    for (const char *part : {"bodyPr", "lstStyle"}) {
      if (Child(tr, part) && !Child(rr, part)) Fault(rich + "/" + part, "dropped by the run");
      if (Child(tr, part) && Child(rr, part))
        Element(Child(tr, part), Child(rr, part), rich + "/" + part);
    }
    const pugi::xml_node tp = Child(tr, "p"), rp = Child(rr, "p");
    const std::pair<pugi::xml_node, pugi::xml_node> looks[] = {
        {Child(tp, "pPr"), Child(rp, "pPr")},
        {Child(Child(tp, "r"), "rPr"), Child(Child(rp, "r"), "rPr")}};
    for (const auto &[tl, rl] : looks) {
      if (!tl) continue;
      const std::string where = rich + "/p/" + (Local(tl) == "pPr" ? "pPr" : "r/rPr");
      if (!rl)
        Fault(where, "dropped by the run");
      else
        Element(tl, rl, where);
    }
  }

  void Children(const pugi::xml_node &t, const pugi::xml_node &r, const std::string &path,
                Role role, const std::set<std::string> &also = {}) {
    std::set<std::string> skip = RunSet(t, role);
    skip.insert(also.begin(), also.end());
    const auto kept = [&](const pugi::xml_node &node) {
      std::vector<pugi::xml_node> found;
      for (pugi::xml_node child : Elements(node))
        if (!skip.count(std::string(Local(child)))) found.push_back(child);
      return found;
    };
    std::vector<pugi::xml_node> tc = kept(t), rc = kept(r);
    // A title the run made where the template had none is the run's.
    const bool titled = Local(t) == "chart" || (IsAxis(Local(t)) && role != Role::Untouched);
    for (std::size_t i = 0; i < std::max(tc.size(), rc.size()); ++i) {
      if (titled && i < rc.size() && Local(rc[i]) == "title" &&
          (i >= tc.size() || Local(tc[i]) != "title")) {
        rc.erase(rc.begin() + static_cast<std::ptrdiff_t>(i));
        --i;
        continue;
      }
      if (i >= tc.size()) return Fault(path + "/" + Step(rc[i]), "added by the run");
      if (i >= rc.size()) return Fault(path + "/" + Step(tc[i]), "dropped by the run");
      const Role child_role = IsAxis(Local(tc[i]))
                                  ? RoleOf(tc[i])
                                  : (Local(tc[i]) == "scaling" ? role : Role::Untouched);
      if (Local(tc[i]) != Local(rc[i]) && !(IsAxis(Local(tc[i])) && IsAxis(Local(rc[i])))) {
        return Fault(path + "/" + Step(tc[i]),
                     "the result has c:" + std::string(Local(rc[i])) + " in its place");
      }
      Element(tc[i], rc[i], path + "/" + Step(tc[i]), child_role);
    }
  }

  // Chart groups in order; axes by id. A later group the data emptied goes with the axes only it
  // used.
  void PlotArea(const pugi::xml_node &t, const pugi::xml_node &r, const std::string &path) {
    std::vector<pugi::xml_node> tg, rg;
    for (pugi::xml_node n : Elements(t))
      if (IsGroup(Local(n))) tg.push_back(n);
    for (pugi::xml_node n : Elements(r))
      if (IsGroup(Local(n))) rg.push_back(n);
    std::set<std::string> kept_ids;
    for (std::size_t i = 0; i < std::max(tg.size(), rg.size()); ++i) {
      if (i >= tg.size()) return Fault(path + "/" + Step(rg[i]), "a chart group added by the run");
      if (i >= rg.size()) {
        if (i == 0) Fault(path + "/" + Step(tg[i]), "the first chart group dropped");
        continue;
      }
      for (const std::string &id : AxisIds(tg[i]))
        kept_ids.insert(id);
      Element(tg[i], rg[i], path + "/" + Step(tg[i]));
    }
    for (pugi::xml_node axis : Elements(t)) {
      if (!IsAxis(Local(axis))) continue;
      const std::string id = Attribute(Child(axis, "axId"), "val");
      const pugi::xml_node found = AxisById(r, id);
      if (!found) {
        if (kept_ids.count(id)) Fault(path + "/" + Step(axis), "dropped by the run");
        continue;
      }
      Element(axis, found, path + "/" + Step(axis), RoleOf(axis));
    }
    for (pugi::xml_node axis : Elements(r))
      if (IsAxis(Local(axis)) && !AxisById(t, Attribute(Child(axis, "axId"), "val")))
        Fault(path + "/" + Step(axis), "an axis added by the run");
    std::set<std::string> groups_and_axes;
    for (pugi::xml_node n : Elements(t))
      if (IsGroup(Local(n)) || IsAxis(Local(n))) groups_and_axes.insert(std::string(Local(n)));
    for (pugi::xml_node n : Elements(r))
      if (IsGroup(Local(n)) || IsAxis(Local(n))) groups_and_axes.insert(std::string(Local(n)));
    Children(t, r, path, Role::Untouched, groups_and_axes);
  }

  // The first series is the bound one, in the template's look; later series are the run's.
  void Group(const pugi::xml_node &t, const pugi::xml_node &r, const std::string &path) {
    const pugi::xml_node ts = Child(t, "ser"), rs = Child(r, "ser");
    if (ts && !rs) Fault(path + "/ser", "the bound series is missing");
    if (ts && rs) Element(ts, rs, path + "/ser");
    Children(t, r, path, Role::Untouched, {"ser"});
  }
};

// --- The cases --------------------------------------------------------------------------------

bool IsLegacy(const std::string &name) {
  const std::string extension = std::filesystem::path(name).extension().string();
  return extension == ".xls" || extension == ".xlt";
}

// The gallery's templates of one kind: packages (legacy false) or legacy files.
std::vector<std::string> GalleryTemplates(bool legacy) {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(Fixture("chart_gallery"))) {
    const std::string name = entry.path().filename().string();
    if (name != "README.md" && IsLegacy(name) == legacy) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The run from `templ` on the three-worksheet data workbook, saved as an .xlsx.
void RunAndSave(const std::string &templ, const std::string &out) {
  EmbeddedApplication engine;
  FixedChartRunFields fields(ChartRunSettings{});
  std::unique_ptr<trevallo::Workbook> handed_back;
  RunBatch(SourcePaths{templ, Fixture("xlsx/data3.xlsx")}, fields, engine.Factory(), {},
           &handed_back);
  EmbeddedApplication::ResultOf(*handed_back).SaveAs(out);
}

// A logarithmic axis' bounds, where the run set them, are powers of its base above 0.
void ExpectBoundsALogAxisCanShow(const std::string &name, const pugi::xml_node &chart_space) {
  const pugi::xml_node plot_area = Child(Child(chart_space, "chart"), "plotArea");
  for (pugi::xml_node axis : Elements(plot_area)) {
    const pugi::xml_node scaling = Child(axis, "scaling");
    if (Local(axis) != "valAx" || !Child(scaling, "logBase")) continue;
    const double base = std::stod(Attribute(Child(scaling, "logBase"), "val"));
    for (const char *bound : {"min", "max"}) {
      if (!Child(scaling, bound)) continue;
      const double value = std::stod(Attribute(Child(scaling, bound), "val"));
      const double exponent = std::log(value) / std::log(base);
      EXPECT_TRUE(value > 0 && std::fabs(exponent - std::round(exponent)) < 1e-9)
          << name << ": c:" << bound << " " << value << " on an axis of log base " << base;
    }
  }
}

class ChartGallery : public ::testing::TestWithParam<std::string> {};
class LegacyChartGallery : public ::testing::TestWithParam<std::string> {};

std::string GalleryCaseName(const ::testing::TestParamInfo<std::string> &info) {
  return trevallo::testing::CaseName(info.param);
}

TEST_P(ChartGallery, ResultChartIsTheTemplatesButForWhatTheRunSets) {
  const std::string name = GetParam();
  const std::string templ = Fixture("chart_gallery/" + name);
  ScratchFolder folder;
  const std::string out = folder.Path("result.xlsx");
  ASSERT_NO_THROW(RunAndSave(templ, out)) << name;

  const pugi::xml_document expected = Xml(templ, FirstChartPart(templ));
  const pugi::xml_document result = Xml(out, FirstChartPart(out));
  PartComparison comparison;
  comparison.ChartSpace(expected.document_element(), result.document_element());
  for (const std::string &fault : comparison.faults)
    ADD_FAILURE() << name << ": " << fault;
  ExpectBoundsALogAxisCanShow(name, result.document_element());
}

INSTANTIATE_TEST_SUITE_P(Gallery, ChartGallery, ::testing::ValuesIn(GalleryTemplates(false)),
                         GalleryCaseName);

// --- Legacy templates: the chart model ----------------------------------------------------------

const chart::ChartModel &FirstChart(const Document &document) {
  const auto sheet = document.ChartCount() > 0 ? document.ChartAt(0) : document.embedded_chart;
  if (!sheet || !sheet->chart_sheet()) throw std::runtime_error("no chart");
  return sheet->chart_sheet()->chart.Model();
}

// What of an axis the run does not set: its scale and title masked.
chart::Axis Kept(chart::Axis axis, bool category) {
  axis.minimum.reset();
  axis.maximum.reset();
  axis.major_unit.reset();
  axis.minor_unit.reset();
  axis.base_time_unit.reset();
  axis.major_time_unit.reset();
  axis.minor_time_unit.reset();
  axis.automatic_kind.reset();
  axis.crossing.reset();
  axis.cross_between.reset();
  axis.title.reset();
  if (category) {
    axis.reversed = false;
    if (axis.kind == chart::AxisKind::Category) axis.kind = chart::AxisKind::Date;
  }
  return axis;
}

#define TREVALLO_EXPECT_KEPT(field)                                                                \
  EXPECT_TRUE(t.field == r.field) << name << ": " << what << " " #field " differs"

void ExpectAxisKept(const std::string &name, const char *what, const chart::Axis &t,
                    const chart::Axis &r) {
  TREVALLO_EXPECT_KEPT(kind);
  TREVALLO_EXPECT_KEPT(deleted);
  TREVALLO_EXPECT_KEPT(position);
  TREVALLO_EXPECT_KEPT(log_base);
  TREVALLO_EXPECT_KEPT(reversed);
  TREVALLO_EXPECT_KEPT(display_units);
  TREVALLO_EXPECT_KEPT(number_format);
  TREVALLO_EXPECT_KEPT(major_tick_mark);
  TREVALLO_EXPECT_KEPT(minor_tick_mark);
  TREVALLO_EXPECT_KEPT(tick_label_position);
  TREVALLO_EXPECT_KEPT(major_gridlines);
  TREVALLO_EXPECT_KEPT(minor_gridlines);
  TREVALLO_EXPECT_KEPT(format);
  TREVALLO_EXPECT_KEPT(tick_font);
  TREVALLO_EXPECT_KEPT(tick_label_rotation);
}

TEST_P(LegacyChartGallery, ResultKeepsWhatTheRunDoesNotSet) {
  const std::string name = GetParam();
  const std::string templ = Fixture("chart_gallery/" + name);
  ScratchFolder folder;
  const std::string out = folder.Path("result.xlsx");
  ASSERT_NO_THROW(RunAndSave(templ, out)) << name;
  const Document before = OpenWorkbookFile(templ), after = OpenWorkbookFile(out);
  const chart::ChartModel &t = FirstChart(before), &r = FirstChart(after);
  for (const bool category : {true, false}) {
    const chart::ConstAxisPair ta = chart::AxesOf(t, chart::AxisGroup::Primary);
    const chart::ConstAxisPair ra = chart::AxesOf(r, chart::AxisGroup::Primary);
    const chart::Axis *tx = category ? ta.category : ta.value,
                      *rx = category ? ra.category : ra.value;
    ASSERT_TRUE(tx && rx) << name;
    ExpectAxisKept(name, category ? "category axis" : "value axis", Kept(*tx, category),
                   Kept(*rx, category));
  }
  ASSERT_FALSE(t.groups.empty() || r.groups.empty() || t.groups[0].series.empty() ||
               r.groups[0].series.empty());
  const chart::Series &ts = t.groups[0].series[0], &rs = r.groups[0].series[0];
  const std::string what = "first series";
  {
    const chart::Series &t = ts, &r = rs;
    TREVALLO_EXPECT_KEPT(format);
    TREVALLO_EXPECT_KEPT(marker);
    TREVALLO_EXPECT_KEPT(smooth);
  }
  {
    const std::string what = "chart";
    TREVALLO_EXPECT_KEPT(chart_area);
    TREVALLO_EXPECT_KEPT(plot_area);
    TREVALLO_EXPECT_KEPT(text_font);
    TREVALLO_EXPECT_KEPT(groups[0].type);
  }
}

#undef TREVALLO_EXPECT_KEPT

INSTANTIATE_TEST_SUITE_P(Gallery, LegacyChartGallery, ::testing::ValuesIn(GalleryTemplates(true)),
                         GalleryCaseName);

} // namespace
} // namespace trevallo::workbook
