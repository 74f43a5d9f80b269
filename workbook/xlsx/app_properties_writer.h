// The extended properties part (docProps/app.xml): the sheet titles it lists must match the
// workbook's sheets.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace trevallo::workbook {

// `xml` with its list of parts showing `worksheets` and `charts` (in workbook order). The group
// whose titles are the worksheets is kept, the chart group is replaced or added after it; other
// groups (named ranges) stay. A list that does not fit that shape is dropped from the part, which
// leaves it consistent. nullopt when the part is no XML.
std::optional<std::string> UpdatedAppProperties(std::string xml,
                                                const std::vector<std::string> &worksheets,
                                                const std::vector<std::string> &charts);

} // namespace trevallo::workbook
