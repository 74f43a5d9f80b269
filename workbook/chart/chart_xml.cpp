/*
 * Finds, creates, orders and removes elements of a chart's XML tree by local name, whatever prefix
 * the document uses. The order tables drive placement: EnsureChild appends a missing element,
 * PlaceChild moves it to its ranked position, and SetVal builds on both to write a val attribute.
 * The readers go through ChildVal, which tells an absent element from one that lacks the
 * attribute. Siblings a table does not know never serve as anchors.
 */
#include "workbook/chart/chart_xml.h"

#include <charconv>
#include <cmath>

namespace trevallo::workbook::chart_xml {

// AlternateContent comes from another namespace than its neighbours; it can be listed because
// matching looks at local names only.
const ChildOrder kChartSpaceOrder = {
    "date1904",      "lang",       "roundedCorners", "AlternateContent",
    "style",         "clrMapOvr",  "pivotSource",    "protection",
    "chart",         "spPr",       "txPr",           "externalData",
    "printSettings", "userShapes", "extLst"};
const ChildOrder kChartOrder = {"title",  "autoTitleDeleted", "pivotFmts",    "view3D",
                                "floor",  "sideWall",         "backWall",     "plotArea",
                                "legend", "plotVisOnly",      "dispBlanksAs", "showDLblsOverMax",
                                "extLst"};
const ChildOrder kSeriesOrder = {"idx",
                                 "order",
                                 "tx",
                                 "spPr",
                                 "invertIfNegative",
                                 "pictureOptions",
                                 "marker",
                                 "explosion",
                                 "dPt",
                                 "dLbls",
                                 "trendline",
                                 "errBars",
                                 "cat",
                                 "val",
                                 "xVal",
                                 "yVal",
                                 "shape",
                                 "bubbleSize",
                                 "bubble3D",
                                 "smooth",
                                 "extLst"};
const ChildOrder kAxisOrder = {
    "axId",           "scaling",      "delete",        "axPos",         "majorGridlines",
    "minorGridlines", "title",        "numFmt",        "majorTickMark", "minorTickMark",
    "tickLblPos",     "spPr",         "txPr",          "crossAx",       "crosses",
    "crossesAt",      "crossBetween", "auto",          "lblAlgn",       "lblOffset",
    "baseTimeUnit",   "majorUnit",    "majorTimeUnit", "minorUnit",     "minorTimeUnit",
    "tickLblSkip",    "tickMarkSkip", "noMultiLvlLbl", "dispUnits",     "extLst"};
// max goes before min, as the schema has it.
const ChildOrder kScalingOrder = {"logBase", "orientation", "max", "min", "extLst"};
const ChildOrder kTitleOrder = {"tx", "layout", "overlay", "spPr", "txPr", "extLst"};
const ChildOrder kLegendOrder = {"legendPos", "legendEntry", "layout", "overlay",
                                 "spPr",      "txPr",        "extLst"};
const ChildOrder kDisplayUnitsOrder = {"custUnit", "builtInUnit", "dispUnitsLbl", "extLst"};

namespace {

// Position of `local` in `order`, or nullopt for an element the order does not know.
std::optional<std::size_t> Rank(ChildOrder order, std::string_view local) {
  std::size_t rank = 0;
  for (const std::string_view name : order) {
    if (name == local) return rank;
    ++rank;
  }
  return std::nullopt;
}

// Puts `child` (already a child of `parent`, or about to be) where the order wants it: before the
// first known sibling that comes later in the order.
pugi::xml_node AnchorAfter(const pugi::xml_node &parent, const pugi::xml_node &self,
                           std::size_t rank, ChildOrder order) {
  // Siblings of equal rank do not stop the search, so a repeated element lands after its
  // namesakes. For a title (rank 6) in an axis holding axId (0), scaling (1) and crossAx (13), the
  // anchor is crossAx.
  for (pugi::xml_node sibling = parent.first_child(); sibling; sibling = sibling.next_sibling()) {
    if (sibling == self || sibling.type() != pugi::node_element) continue;
    const auto sibling_rank = Rank(order, LocalName(sibling));
    if (sibling_rank && *sibling_rank > rank) return sibling;
  }
  return {};
}

} // namespace

// The view points into the node's own name, so it must not outlive the node or a renaming.
std::string_view LocalName(const pugi::xml_node &node) {
  const std::string_view name = node.name();
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// A null parent has no children and gives a null node, so lookups can be chained without a check
// at each step.
pugi::xml_node Child(const pugi::xml_node &parent, std::string_view local) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && LocalName(child) == local) return child;
  }
  return {};
}

void PlaceChild(pugi::xml_node parent, pugi::xml_node child, ChildOrder order) {
  // A child the order does not know has no rank and so no later sibling; it ends up after the last
  // known one.
  const auto rank = Rank(order, LocalName(child));
  const pugi::xml_node later = rank ? AnchorAfter(parent, child, *rank, order) : pugi::xml_node();
  if (later) {
    parent.insert_move_before(child, later);
    return;
  }
  // Nothing known comes later: after the last known sibling, so an unknown trailing element
  // (an extension) stays last.
  pugi::xml_node last_known;
  for (pugi::xml_node sibling = parent.first_child(); sibling; sibling = sibling.next_sibling()) {
    if (sibling != child && sibling.type() == pugi::node_element &&
        Rank(order, LocalName(sibling))) {
      last_known = sibling;
    }
  }
  if (last_known) {
    parent.insert_move_after(child, last_known);
  } else if (child.parent() != parent) {
    // Reached when no sibling is known; a child that already belongs to the parent then stays
    // where it is.
    parent.append_move(child);
  }
}

pugi::xml_node EnsureChild(pugi::xml_node parent, const Prefixes &names, std::string_view local,
                           ChildOrder order) {
  // An existing element is returned where it stands; its position is not corrected.
  if (pugi::xml_node existing = Child(parent, local)) return existing;
  pugi::xml_node made = parent.append_child(names.Chart(local).c_str());
  // The move keeps the node itself, so the handle in `made` stays valid for the caller.
  PlaceChild(parent, made, order);
  return made;
}

void RemoveChildren(pugi::xml_node parent, std::string_view local) {
  // Searches afresh each time, because a removed node can no longer lead to its next sibling.
  while (pugi::xml_node child = Child(parent, local))
    parent.remove_child(child);
}

pugi::xml_node SetVal(pugi::xml_node parent, const Prefixes &names, std::string_view local,
                      ChildOrder order, const std::string &value) {
  pugi::xml_node element = EnsureChild(parent, names, local, order);
  pugi::xml_attribute val = element.attribute("val");
  if (!val) val = element.append_attribute("val");
  val.set_value(value.c_str());
  return element;
}

std::optional<std::string> ChildVal(const pugi::xml_node &parent, std::string_view local,
                                    const char *missing_attribute) {
  const pugi::xml_node child = Child(parent, local);
  if (!child) return std::nullopt;
  const pugi::xml_attribute val = child.attribute("val");
  // missing_attribute stands in only when val is absent; an empty val="" comes back as an empty
  // string. It must not be null, since a std::string is built from it.
  return std::string(val ? val.value() : missing_attribute);
}

bool ChildFlag(const pugi::xml_node &parent, std::string_view local, bool when_missing) {
  // The schema's booleans default to true, so a bare <c:delete/> reads as set. when_missing
  // applies only when the element itself is absent, and any text other than "1" or "true" is
  // false.
  const auto val = ChildVal(parent, local, "1");
  if (!val) return when_missing;
  return *val == "1" || *val == "true";
}

std::optional<double> ChildNumber(const pugi::xml_node &parent, std::string_view local) {
  const auto val = ChildVal(parent, local);
  if (!val || val->empty()) return std::nullopt;
  double value = 0;
  const char *begin = val->data();
  // xsd:double allows a leading plus sign but from_chars does not, so "+1.5" would otherwise be
  // refused.
  if (*begin == '+') ++begin;
  const auto [end, error] = std::from_chars(begin, val->data() + val->size(), value);
  // The whole text must be consumed: "12px" parses as 12 but stops early, and counts as no number.
  if (error != std::errc() || end != val->data() + val->size()) return std::nullopt;
  return value;
}

std::vector<pugi::xml_node> ChartGroups(const pugi::xml_node &plot_area) {
  std::vector<pugi::xml_node> groups;
  for (pugi::xml_node child = plot_area.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const std::string_view local = LocalName(child);
    // Goes by the name's ending, so lineChart and bar3DChart match while valAx and layout do not,
    // with no list of chart kinds to maintain.
    if (local.size() > 5 && local.substr(local.size() - 5) == "Chart") groups.push_back(child);
  }
  return groups;
}

std::string XmlNumber(double value) {
  if (value == 0) return "0"; // also -0
  char buffer[32];
  // Without a format argument to_chars picks the shorter of fixed and exponent notation, so 1000
  // gives "1000" but 100000 gives "1e+05"; xsd:double accepts both. The result does not depend on
  // the locale.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)error; // 32 characters hold every shortest double
  return std::string(buffer, end);
}

std::string XmlSafeText(std::string_view text) {
  std::string safe;
  safe.reserve(text.size());
  for (const char c : text) {
    // Where plain char is signed, UTF-8 bytes from 0x80 up would be negative and fail the 0x20
    // test, losing every non-ASCII letter. Markup characters such as & pass through unescaped.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 || c == '\t' || c == '\n' || c == '\r') safe += c;
  }
  return safe;
}

} // namespace trevallo::workbook::chart_xml
