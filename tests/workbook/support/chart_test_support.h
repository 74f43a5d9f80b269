// Helpers of the chart part tests: fixtures, XPath over a part's XML, and a checker of the chart
// schema's element order written from the schema itself (not from the editor's own tables).
#pragma once

#include <string>

#include <pugixml.hpp>

#include "workbook/drawingml/chart_part.h"

namespace trevallo::workbook::testing {

std::string ReadChartFixture(const std::string &file_name);
ChartPart LoadChartFixture(const std::string &file_name);

// The part's XML, parsed for XPath queries (names as written, "c:valAx/c:scaling/c:min").
pugi::xml_document ParseXml(const ChartPart &part);

// The val attribute of the first node at `xpath`, or "<absent>" when there is none.
std::string ValAt(const pugi::xml_document &xml, const std::string &xpath);
std::size_t CountAt(const pugi::xml_document &xml, const std::string &xpath);
std::string TextAt(const pugi::xml_document &xml, const std::string &xpath);

// Empty when every element the checker knows has its children in schema order, no child it
// does not allow and no repeat of a child that may occur once; otherwise the first fault.
std::string SchemaOrderFault(const pugi::xml_document &xml);

} // namespace trevallo::workbook::testing
