/*
 * Keeps the lookup data behind chart reading and writing: lists that rank the children of an
 * element, and tables that pair enumeration values with schema tokens. A list is handed along
 * whenever a child is created or placed, and the position of a name in it is that child's rank.
 * Each token table serves both directions, FromToken searching by text and ToToken by value, and
 * the first matching row wins. Chart groups and axes go through small functions instead, because
 * their tokens are element names and an unfamiliar chart group still has to be recognised as one.
 */
#include "workbook/drawingml/chart_schema.h"

namespace trevallo::workbook::drawingml {

using namespace chart;

// A const at namespace scope has internal linkage unless an extern declaration came first, so
// these definitions reach other sources only because the header is included above.
const ChildOrder kChartSpaceOrder = {
    "date1904",      "lang",       "roundedCorners", "AlternateContent",
    "style",         "clrMapOvr",  "pivotSource",    "protection",
    "chart",         "spPr",       "txPr",           "externalData",
    "printSettings", "userShapes", "extLst"};
const ChildOrder kChartOrder = {"title",  "autoTitleDeleted", "pivotFmts",    "view3D",
                                "floor",  "sideWall",         "backWall",     "plotArea",
                                "legend", "plotVisOnly",      "dispBlanksAs", "showDLblsOverMax",
                                "extLst"};
// The writer places only spPr by this list. Groups and axes are inserted next to a sibling, since
// their order among themselves carries meaning (the plot order) and must not be sorted into the
// sequence given here.
const ChildOrder kPlotAreaOrder = {
    "layout",     "areaChart",    "area3DChart",  "lineChart",      "line3DChart",   "stockChart",
    "radarChart", "scatterChart", "pieChart",     "pie3DChart",     "doughnutChart", "barChart",
    "bar3DChart", "ofPieChart",   "surfaceChart", "surface3DChart", "bubbleChart",   "valAx",
    "catAx",      "dateAx",       "serAx",        "dTable",         "spPr",          "extLst"};
// One merged list serves every group type, as the types never disagree on the relative order of
// the children they share. The position of "ser" matters on its own: the writer's NewSeries takes
// the seven names before it, barDir to varyColors, as what may precede a first series.
const ChildOrder kGroupOrder = {"barDir",         "wireframe",      "grouping",      "scatterStyle",
                                "radarStyle",     "ofPieType",      "varyColors",    "ser",
                                "dLbls",          "dropLines",      "hiLowLines",    "upDownBars",
                                "marker",         "smooth",         "bubble3D",      "bubbleScale",
                                "showNegBubbles", "sizeRepresents", "firstSliceAng", "holeSize",
                                "gapWidth",       "gapDepth",       "overlap",       "splitType",
                                "splitPos",       "custSplit",      "secondPieSize", "serLines",
                                "shape",          "bandFmts",       "axId",          "extLst"};
// Merged in the same way: cat and val belong to most series types, xVal, yVal and bubbleSize to
// the scatter and bubble ones, so a real series holds only a part of these names.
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
const ChildOrder kMarkerOrder = {"symbol", "size", "spPr", "extLst"};
// Also a merged list. crosses and crossesAt are neighbours because an axis holds one or the other.
// Towards the end each axis type uses its own selection: a value axis, for example, goes from
// crossBetween to majorUnit, minorUnit and dispUnits.
const ChildOrder kAxisOrder = {
    "axId",           "scaling",      "delete",        "axPos",         "majorGridlines",
    "minorGridlines", "title",        "numFmt",        "majorTickMark", "minorTickMark",
    "tickLblPos",     "spPr",         "txPr",          "crossAx",       "crosses",
    "crossesAt",      "crossBetween", "auto",          "lblAlgn",       "lblOffset",
    "baseTimeUnit",   "majorUnit",    "majorTimeUnit", "minorUnit",     "minorTimeUnit",
    "tickLblSkip",    "tickMarkSkip", "noMultiLvlLbl", "dispUnits",     "extLst"};
// max stands before min, which is the schema's order and easily swapped by mistake.
const ChildOrder kScalingOrder = {"logBase", "orientation", "max", "min", "extLst"};
const ChildOrder kTitleOrder = {"tx", "layout", "overlay", "spPr", "txPr", "extLst"};
const ChildOrder kLegendOrder = {"legendPos", "legendEntry", "layout", "overlay",
                                 "spPr",      "txPr",        "extLst"};
// custUnit and builtInUnit exclude each other, so whoever sets one has to remove the other.
const ChildOrder kDisplayUnitsOrder = {"custUnit", "builtInUnit", "dispUnitsLbl", "extLst"};
const ChildOrder kGridlinesOrder = {"spPr"};

// The six fill names stand together between the geometry and ln, so a replaced fill lands in the
// same place whatever its kind.
const ChildOrder kShapePropertiesOrder = {"xfrm",      "custGeom", "prstGeom",  "noFill",
                                          "solidFill", "gradFill", "blipFill",  "pattFill",
                                          "grpFill",   "ln",       "effectLst", "effectDag",
                                          "scene3d",   "sp3d",     "extLst"};
// Read as a fill, then a dash, then a join, then the line ends; within the first three groups the
// names are alternatives.
const ChildOrder kLinePropertiesOrder = {"noFill",   "solidFill", "gradFill", "pattFill",
                                         "prstDash", "custDash",  "round",    "bevel",
                                         "miter",    "headEnd",   "tailEnd",  "extLst"};
const ChildOrder kTextBodyOrder = {"bodyPr", "lstStyle", "p"};
// Runs, breaks and fields may be mixed freely in a paragraph, so the order of r, br and fld says
// nothing about a real text. The ranks that count are pPr at the start and endParaRPr at the end.
const ChildOrder kParagraphOrder = {"pPr", "r", "br", "fld", "endParaRPr"};
const ChildOrder kParagraphPropertiesOrder = {
    "lnSpc",   "spcBef",  "spcAft",   "buClrTx", "buClr",  "buSzTx",
    "buSzPct", "buSzPts", "buFontTx", "buFont",  "buNone", "buAutoNum",
    "buChar",  "buBlip",  "tabLst",   "defRPr",  "extLst"};
const ChildOrder kRunPropertiesOrder = {
    "ln",         "noFill",         "solidFill", "gradFill",  "blipFill", "pattFill",
    "grpFill",    "effectLst",      "effectDag", "highlight", "uLnTx",    "uLn",
    "uFillTx",    "uFill",          "latin",     "ea",        "cs",       "sym",
    "hlinkClick", "hlinkMouseOver", "rtl",       "extLst"};

// Cleared as a set before a new fill is written. A line cannot hold blipFill or grpFill, but
// naming them does no harm there.
const ChildOrder kFillChoices = {"noFill",   "solidFill", "gradFill",
                                 "blipFill", "pattFill",  "grpFill"};

// The writer's AxisKind has the same four names in its kCategoryOnly; a change to one list belongs
// in the other too.
const ChildOrder kTextAxisOnly = {"lblAlgn", "tickLblSkip", "tickMarkSkip", "noMultiLvlLbl"};

namespace {

// ChartType::Other has no row, so ToToken gives "" for it: such a group can be kept but not
// created by name.
constexpr Token<ChartType> kGroupElements[] = {
    {ChartType::Line, "lineChart"},   {ChartType::Bar, "barChart"},
    {ChartType::Area, "areaChart"},   {ChartType::Scatter, "scatterChart"},
    {ChartType::Pie, "pieChart"},     {ChartType::Doughnut, "doughnutChart"},
    {ChartType::Radar, "radarChart"}, {ChartType::Bubble, "bubbleChart"}};

constexpr Token<AxisKind> kAxisElements[] = {{AxisKind::Category, "catAx"},
                                             {AxisKind::Date, "dateAx"},
                                             {AxisKind::Value, "valAx"},
                                             {AxisKind::Series, "serAx"}};

} // namespace

std::string_view GroupElement(ChartType type) { return ToToken(kGroupElements, type); }

// Tells three cases apart: nullopt for an element that is no chart group, a specific type for a
// name in the table, and Other for any further name ending in "Chart". "bar3DChart" gives Other,
// so it still counts as a group and keeps its place in the plot order.
std::optional<ChartType> GroupType(std::string_view element) {
  // The length test comes first because size() - 5 would wrap around for a short name like "ser",
  // and substr throws when its start is past the end. With "barChart" the start is 8 - 5 = 3,
  // leaving "Chart".
  if (element.size() <= 5 || element.substr(element.size() - 5) != "Chart") return std::nullopt;
  return FromToken(kGroupElements, element).value_or(ChartType::Other);
}

std::string_view AxisElement(AxisKind kind) { return ToToken(kAxisElements, kind); }

// Unlike GroupType there is no catch-all: a name outside the four rows is not an axis.
std::optional<AxisKind> AxisKindOf(std::string_view element) {
  return FromToken(kAxisElements, element);
}

// The array sizes here and in the header must agree with the rows. A row too many does not
// compile, but a missing one does and leaves an empty last entry that would match an empty token.
const Token<LineDash> kLineDashTokens[11] = {{LineDash::Solid, "solid"},
                                             {LineDash::Dot, "dot"},
                                             {LineDash::Dash, "dash"},
                                             {LineDash::LongDash, "lgDash"},
                                             {LineDash::DashDot, "dashDot"},
                                             {LineDash::LongDashDot, "lgDashDot"},
                                             {LineDash::LongDashDotDot, "lgDashDotDot"},
                                             {LineDash::SystemDash, "sysDash"},
                                             {LineDash::SystemDot, "sysDot"},
                                             {LineDash::SystemDashDot, "sysDashDot"},
                                             {LineDash::SystemDashDotDot, "sysDashDotDot"}};
const Token<LegendPosition> kLegendPositionTokens[5] = {{LegendPosition::Right, "r"},
                                                        {LegendPosition::Left, "l"},
                                                        {LegendPosition::Top, "t"},
                                                        {LegendPosition::Bottom, "b"},
                                                        {LegendPosition::TopRight, "tr"}};
// None is a stated choice with a token of its own, different from an optional symbol that holds
// nothing.
const Token<MarkerSymbol> kMarkerSymbolTokens[11] = {{MarkerSymbol::None, "none"},
                                                     {MarkerSymbol::Square, "square"},
                                                     {MarkerSymbol::Diamond, "diamond"},
                                                     {MarkerSymbol::Triangle, "triangle"},
                                                     {MarkerSymbol::X, "x"},
                                                     {MarkerSymbol::Star, "star"},
                                                     {MarkerSymbol::Dot, "dot"},
                                                     {MarkerSymbol::Dash, "dash"},
                                                     {MarkerSymbol::Circle, "circle"},
                                                     {MarkerSymbol::Plus, "plus"},
                                                     {MarkerSymbol::Automatic, "auto"}};
const Token<BarDirection> kBarDirectionTokens[2] = {{BarDirection::Column, "col"},
                                                    {BarDirection::Bar, "bar"}};
const Token<Grouping> kGroupingTokens[4] = {{Grouping::Standard, "standard"},
                                            {Grouping::Clustered, "clustered"},
                                            {Grouping::Stacked, "stacked"},
                                            {Grouping::PercentStacked, "percentStacked"}};
const Token<ScatterStyle> kScatterStyleTokens[6] = {{ScatterStyle::LineMarker, "lineMarker"},
                                                    {ScatterStyle::Line, "line"},
                                                    {ScatterStyle::Marker, "marker"},
                                                    {ScatterStyle::Smooth, "smooth"},
                                                    {ScatterStyle::SmoothMarker, "smoothMarker"},
                                                    {ScatterStyle::None, "none"}};
const Token<AxisPosition> kAxisPositionTokens[4] = {{AxisPosition::Bottom, "b"},
                                                    {AxisPosition::Left, "l"},
                                                    {AxisPosition::Right, "r"},
                                                    {AxisPosition::Top, "t"}};
const Token<TimeUnit> kTimeUnitTokens[3] = {
    {TimeUnit::Days, "days"}, {TimeUnit::Months, "months"}, {TimeUnit::Years, "years"}};
// CrossingKind::At is left out on purpose of lookup: it is written as a number in c:crossesAt and
// not as a token.
const Token<CrossingKind> kCrossesTokens[3] = {{CrossingKind::AutoZero, "autoZero"},
                                               {CrossingKind::Minimum, "min"},
                                               {CrossingKind::Maximum, "max"}};
const Token<CrossBetween> kCrossBetweenTokens[2] = {{CrossBetween::Between, "between"},
                                                    {CrossBetween::MidCategory, "midCat"}};
const Token<TickMark> kTickMarkTokens[4] = {{TickMark::None, "none"},
                                            {TickMark::Inside, "in"},
                                            {TickMark::Outside, "out"},
                                            {TickMark::Cross, "cross"}};
const Token<TickLabelPosition> kTickLabelPositionTokens[4] = {{TickLabelPosition::NextTo, "nextTo"},
                                                              {TickLabelPosition::High, "high"},
                                                              {TickLabelPosition::Low, "low"},
                                                              {TickLabelPosition::None, "none"}};
// DisplayUnit::Custom has no token, as its divisor goes into c:custUnit.
const Token<DisplayUnit> kDisplayUnitTokens[9] = {
    {DisplayUnit::Hundreds, "hundreds"},
    {DisplayUnit::Thousands, "thousands"},
    {DisplayUnit::TenThousands, "tenThousands"},
    {DisplayUnit::HundredThousands, "hundredThousands"},
    {DisplayUnit::Millions, "millions"},
    {DisplayUnit::TenMillions, "tenMillions"},
    {DisplayUnit::HundredMillions, "hundredMillions"},
    {DisplayUnit::Billions, "billions"},
    {DisplayUnit::Trillions, "trillions"}};

} // namespace trevallo::workbook::drawingml
