// What the chart schema (DrawingML's chart and main namespaces) says about the elements the chart
// reader and writer handle: the order of each element's children, and the tokens that stand for
// the model's enumerations. The reader and the writer take both from here only.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "workbook/chart/chart_model.h"
#include "workbook/drawingml/chart_xml.h"

namespace trevallo::workbook::drawingml {

using chart_xml::ChildOrder;

// DrawingML's units: widths in EMU (12700 a point), angles in 60000ths of a degree.
inline constexpr double kEmuPerPoint = 12700;
inline constexpr double kAngleUnitsPerDegree = 60000;

// Children of the chart namespace's elements, in schema order.
extern const ChildOrder kChartSpaceOrder;
extern const ChildOrder kChartOrder;
extern const ChildOrder kPlotAreaOrder; // layout, the chart groups, the axes, dTable, spPr, extLst
extern const ChildOrder kGroupOrder;    // every chart group's children (lineChart, barChart…)
extern const ChildOrder kSeriesOrder;   // every series type's children
extern const ChildOrder kMarkerOrder;
extern const ChildOrder kAxisOrder; // every axis type's children (catAx, dateAx, valAx, serAx)
extern const ChildOrder kScalingOrder;
extern const ChildOrder kTitleOrder;
extern const ChildOrder kLegendOrder;
extern const ChildOrder kDisplayUnitsOrder;
extern const ChildOrder kGridlinesOrder;

// Children of the main namespace's elements, in schema order.
extern const ChildOrder kShapePropertiesOrder; // a:spPr (c:spPr)
extern const ChildOrder kLinePropertiesOrder;  // a:ln
extern const ChildOrder kTextBodyOrder;        // c:rich, c:txPr
extern const ChildOrder kParagraphOrder;       // a:p
extern const ChildOrder kParagraphPropertiesOrder;
extern const ChildOrder kRunPropertiesOrder; // a:rPr, a:defRPr

// The fill choices of a:spPr and a:ln: one of them at most.
extern const ChildOrder kFillChoices;

// The elements that only a text category axis has, which a date axis may not hold.
extern const ChildOrder kTextAxisOnly;

// The local name of a chart group's element, of an axis' element.
std::string_view GroupElement(chart::ChartType type); // "" for ChartType::Other
std::optional<chart::ChartType> GroupType(std::string_view element);
std::string_view AxisElement(chart::AxisKind kind);
std::optional<chart::AxisKind> AxisKindOf(std::string_view element);

// An enumeration's tokens, e.g. {LegendPosition::Right, "r"}.
template <class Enum> struct Token {
  Enum value;
  std::string_view text;
};

template <class Enum, std::size_t N>
std::optional<Enum> FromToken(const Token<Enum> (&tokens)[N], std::string_view text) {
  for (const auto &token : tokens) {
    if (token.text == text) return token.value;
  }
  return std::nullopt;
}

template <class Enum, std::size_t N>
std::string_view ToToken(const Token<Enum> (&tokens)[N], Enum value) {
  for (const auto &token : tokens) {
    if (token.value == value) return token.text;
  }
  return {};
}

extern const Token<chart::LineDash> kLineDashTokens[11];
extern const Token<chart::LegendPosition> kLegendPositionTokens[5];
extern const Token<chart::MarkerSymbol> kMarkerSymbolTokens[11];
extern const Token<chart::BarDirection> kBarDirectionTokens[2];
extern const Token<chart::Grouping> kGroupingTokens[4];
extern const Token<chart::ScatterStyle> kScatterStyleTokens[6];
extern const Token<chart::AxisPosition> kAxisPositionTokens[4];
extern const Token<chart::TimeUnit> kTimeUnitTokens[3];
extern const Token<chart::CrossingKind> kCrossesTokens[3]; // AutoZero, Minimum, Maximum
extern const Token<chart::CrossBetween> kCrossBetweenTokens[2];
extern const Token<chart::TickMark> kTickMarkTokens[4];
extern const Token<chart::TickLabelPosition> kTickLabelPositionTokens[4];
extern const Token<chart::DisplayUnit> kDisplayUnitTokens[9]; // the built-in units

} // namespace trevallo::workbook::drawingml
