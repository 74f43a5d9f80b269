// Saving a Document as an .xlsx package.
#pragma once

#include <string>

#include "workbook/document/document.h"

namespace trevallo::workbook {

// A workbook read from a package is written as a copy of that package in which only the parts
// that changed are replaced (workbook part, its relationships, content types, the properties'
// titles) and the new chart sheets are added: every other part keeps its stored bytes. A workbook
// read from a legacy file is written as a new package of its values and number formats. Goes
// through a temporary file beside `path`, which must end in .xlsx or .xlsm (the workbook part's
// content type follows it). Throws SaveError.
void WriteXlsxFile(const Document &document, const std::string &path);

} // namespace trevallo::workbook
