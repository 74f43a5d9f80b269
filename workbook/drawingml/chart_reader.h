// Reading a chart part (c:chartSpace) into the chart model: one function per element.
//
// Whatever the model cannot describe reads as "not stated" (nullopt), so that the writer, which
// compares the model with what these functions read, leaves the file's own statement alone.
// Elements are found by local name, whatever prefix the part gives its namespaces.
#pragma once

#include <optional>

#include <pugixml.hpp>

#include "workbook/chart/chart_model.h"

namespace trevallo::workbook::drawingml {

chart::ChartModel ReadChart(const pugi::xml_node &chart_space);

// The elements the writer compares one by one. Each takes the element itself (null when
// missing) unless it says otherwise.
std::optional<Rgb> ReadColor(const pugi::xml_node &fill);              // a:solidFill and the like
std::optional<chart::Fill> ReadFill(const pugi::xml_node &properties); // its fill choice child
// The colour element of an a:solidFill as stated, for drawing (see chart::StatedColor); nullopt
// for a colour element it does not know.
std::optional<chart::StatedColor> ReadStatedColor(const pugi::xml_node &fill);
std::optional<chart::LineFormat> ReadLine(const pugi::xml_node &line);        // a:ln
chart::ShapeFormat ReadShapeFormat(const pugi::xml_node &shape_properties);   // c:spPr
std::optional<chart::Font> ReadRunFont(const pugi::xml_node &run_properties); // a:rPr, a:defRPr
// The font of a text body (c:rich, c:txPr): its first paragraph's defaults, with what the first
// run states over them.
std::optional<chart::Font> ReadTextFont(const pugi::xml_node &text_body);
std::optional<double> ReadTextRotation(const pugi::xml_node &text_body);
std::optional<chart::Title> ReadTitle(const pugi::xml_node &title);
// The text a c:title shows: its rich text, lines joined by "\n", or the cached text of a title
// taken from a cell; empty when it has none.
std::string ReadTitleText(const pugi::xml_node &title);
std::optional<chart::Legend> ReadLegend(const pugi::xml_node &legend);
std::optional<chart::Marker> ReadMarker(const pugi::xml_node &marker);
chart::DataReference ReadDataReference(const pugi::xml_node &data); // c:cat, c:val, c:xVal…
chart::Series ReadSeries(const pugi::xml_node &series);
chart::ChartGroup ReadChartGroup(const pugi::xml_node &group);
chart::Axis ReadAxis(const pugi::xml_node &axis);
std::optional<chart::NumberFormat> ReadNumberFormat(const pugi::xml_node &number_format);
std::optional<chart::Gridlines> ReadGridlines(const pugi::xml_node &gridlines);
std::optional<chart::AxisCrossing> ReadCrossing(const pugi::xml_node &axis);

// Scatter and bubble series hold their data in c:xVal/c:yVal, all others in c:cat/c:val.
bool HoldsXYData(const pugi::xml_node &series);

// A CT_Boolean child: nullopt when missing, true when it has no val.
std::optional<bool> ReadFlag(const pugi::xml_node &parent, std::string_view local);

} // namespace trevallo::workbook::drawingml
